// The one door to full-screen adverts: which network is asked first for an interstitial or a
// rewarded video, which one falls back, and the rotation of the first choice after every show.
#pragma once

#include "platform/Behaviour.h"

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

 private:
  bool ApplovinInters();
  bool CBInters();
  bool PlazaInters();
  bool AdmobInters();
  bool ApplovinRewarded();
  bool CBRewarded();
  bool PlazaRewarded();
};

const char* NetworkListName(Ads_Controller::NetworkList n);
const char* RewardedName(Ads_Controller::Rewarded r);
