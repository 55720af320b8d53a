// The one door to full-screen adverts: which network is asked first for an interstitial or a
// rewarded video, which one falls back, and the rotation of the first choice after every show.
#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "platform/Behaviour.h"

class AdNetworkAdapter;
class Applovin_Controller;
class CB_Controller;
class PlazaAds_Controller;
class Admob_Controller;

class Ads_Controller : public Behaviour {
 public:
  enum class NetworkList : int { Applovin = 0, CB = 1, Plaza = 2, Admob = 3 };
  enum class Rewarded : int { None = 0, Coins = 1, Respawn = 2, GameMode = 3 };

  ~Ads_Controller() override;
  static inline Ads_Controller* instance = nullptr;

  Rewarded RewardedCondition = Rewarded::None;
  PlazaAds_Controller* PlazaAds = nullptr;
  CB_Controller* CB = nullptr;
  Admob_Controller* Admob = nullptr;
  Applovin_Controller* Applovin = nullptr;
  int CurrentInterstitialIndex = 0;
  int CurrentRewardedIndex = 0;
  NetworkList interstitialNetwork = NetworkList::Applovin;
  NetworkList rewardedNetwork = NetworkList::Applovin;

  void Awake() override;

  bool Has_Interstitial();
  void Show_Interstitial();
  bool Has_Rewarded();
  void Show_Rewarded(Rewarded condition);
  void RewardEvent();
  void VIDEO_BEGAN();
  void VIDEO_END();

  void ShowApplovinInterstiatial();
  void ShowChartBostInterstiatial();
  void ShowPlazaInterstiatial();
  void ShowAdmobInterstiatial();
  void ShowApplovinRewarded();
  void ShowChartBostRewardedl();
  void ShowPlazaRewarded();

  // One check of the rotation: the first network's adapter, on a miss a load request and the
  // fallback's adapter, each step traced.
  struct Check;

 private:
  bool RunCheck(const Check& check, bool rewarded, NetworkList& chosen);
  AdNetworkAdapter* Adapter(NetworkList n) const;
};

// The enumeration's name of a network ("Applovin", "CB", "Plaza", "Admob"): how the traces,
// the runner and the house network name it.
const char* NetworkListName(Ads_Controller::NetworkList n);
std::optional<Ads_Controller::NetworkList> NetworkListFromName(std::string_view name);
// Every network, in the enumeration's order.
std::span<const Ads_Controller::NetworkList> AllNetworkLists();
const char* RewardedName(Ads_Controller::Rewarded r);
