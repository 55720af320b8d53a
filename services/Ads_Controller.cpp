// The mediation's checks (first network, miss, load, fallback), shows and rotation, read from
// two tables: the networks, and the checks in the order of each rotation.
#include "services/Ads_Controller.h"

#include <array>
#include <iterator>
#include <string>

#include "menus/MessageLOG.h"
#include "platform/DebugLog.h"
#include "services/Admob_Controller.h"
#include "services/Applovin_Controller.h"
#include "services/CB_Controller.h"
#include "services/PlazaAds_Controller.h"

struct Ads_Controller::Check {
  NetworkList first;
  // Asked of the first network on a miss, on top of the load its own readiness query starts.
  bool reloadOnMiss;
  NetworkList fallback;
  const char* hit;          // the first network has one
  const char* miss;         // it has none; written before the load request and the fallback's query
  const char* fallbackHit;  // the fallback has one; when it has none either, nothing more is written
};

namespace {
using N = Ads_Controller::NetworkList;

// The networks, in the enumeration's order: the name, the message-log line of an interstitial
// shown on it, and whether the mediation shows its rewarded videos.
struct Network {
  N id;
  const char* name;
  const char* interstitialShown;
  bool showsRewarded;
};
constexpr Network kNetworks[] = {
    {N::Applovin, "Applovin", "NetworkList.Applovin", true},
    {N::CB, "CB", " CB.ShowInterstitial();", true},
    {N::Plaza, "Plaza", " PlazaAds.ShowInterstitial();", true},
    // The mediation never asks AdMob for a rewarded video.
    {N::Admob, "Admob", " Admob.ShowInterstitial();", false},
};
constexpr auto kNetworkIds = [] {
  std::array<N, std::size(kNetworks)> ids{};
  for (size_t i = 0; i < ids.size(); ++i) ids[i] = kNetworks[i].id;
  return ids;
}();

const Network* Find(N id) {
  for (const Network& n : kNetworks)
    if (n.id == id) return &n;
  return nullptr;
}

// The interstitial rotation: CurrentInterstitialIndex picks the row, and a show moves it on to
// the next, round the table.
constexpr Ads_Controller::Check kInterstitialChecks[] = {
    // ApplovinInters, CBInters, PlazaInters, AdmobInters.
    {N::Applovin, true, N::Plaza, "Custom ads : Has Applovin Ad", "Custom ads : Applovin Failed searching for plaza",
     "Custom ads : Has Plaza Ad as applovin alternate"},
    {N::CB, true, N::Plaza, "Custom ads : Has CB Ad", "Custom ads : CB Failed searching for plaza",
     "Custom ads : Has Plaza Ad as CB alternate"},
    // Plaza readies its adverts by itself: nothing to ask of it on a miss.
    {N::Plaza, false, N::CB, "Custom ads : Has Plaza Ad", "Custom ads : Plaza Failed searching for CB",
     "Custom ads : Has CB Ad as Plaza alternate"},
    {N::Admob, true, N::CB, "Custom ads : Has Admob Ad", "Custom ads : Admob Failed searching for CB",
     "Custom ads : Has CB Ad as Admob alternate"},
};

// The rewarded rotation, the same way with CurrentRewardedIndex.
constexpr Ads_Controller::Check kRewardedChecks[] = {
    // ApplovinRewarded, CBRewarded, PlazaRewarded.
    {N::Applovin, true, N::Plaza, "Custom ads : Has Applovin Rewarded Ad",
     "Custom ads : Applovin Failed searching for plaza Rewarded",
     "Custom ads : Has Plaza Rewarded Ad as applovin alternate"},
    {N::CB, true, N::Plaza, "Custom ads : Has CB Rewarded Ad", "Custom ads : CB Failed searching for plaza Rewarded",
     "Custom ads : Has Plaza Rewarded Ad as CB alternate"},
    {N::Plaza, false, N::CB, "Custom ads : Has Plaza Rewarded Ad", "Custom ads : Plaza Failed searching for CB Rewarded",
     "Custom ads : Has CB Rewarded Ad as Plaza alternate"},
};

template <size_t Size>
const Ads_Controller::Check* Row(const Ads_Controller::Check (&table)[Size], int index) {
  return index >= 0 && static_cast<size_t>(index) < Size ? &table[index] : nullptr;
}

// The next index of a rotation of `size` rows: one step on, and 0 after the last row. An index
// off the table (a scene's starting value) moves on all the same and still finds no row.
int Next(int index, size_t size) { return index + 1 == static_cast<int>(size) ? 0 : index + 1; }
}  // namespace

const char* NetworkListName(Ads_Controller::NetworkList n) {
  const Network* net = Find(n);
  return net ? net->name : "";
}

std::optional<Ads_Controller::NetworkList> NetworkListFromName(std::string_view name) {
  for (const Network& n : kNetworks)
    if (name == n.name) return n.id;
  return std::nullopt;
}

std::span<const Ads_Controller::NetworkList> AllNetworkLists() { return kNetworkIds; }

const char* RewardedName(Ads_Controller::Rewarded r) {
  switch (r) {
    case Ads_Controller::Rewarded::None: return "None";
    case Ads_Controller::Rewarded::Coins: return "Coins";
    case Ads_Controller::Rewarded::Respawn: return "Respawn";
    case Ads_Controller::Rewarded::GameMode: return "GameMode";
  }
  return "";
}

// Clears the shared pointer only if it still refers to this object, so destroying an older
// controller leaves a newer one registered.
Ads_Controller::~Ads_Controller() {
  if (instance == this) instance = nullptr;
}

void Ads_Controller::Awake() { instance = this; }

AdNetworkAdapter* Ads_Controller::Adapter(NetworkList n) const {
  switch (n) {
    case NetworkList::Applovin: return Applovin;
    case NetworkList::CB: return CB;
    case NetworkList::Plaza: return PlazaAds;
    case NetworkList::Admob: return Admob;
  }
  return nullptr;
}

bool Ads_Controller::RunCheck(const Check& check, bool rewarded, NetworkList& chosen) {
  auto ready = [rewarded](AdNetworkAdapter* a) { return a && (rewarded ? a->HasRewarded() : a->HasInterstiatial()); };
  AdNetworkAdapter* first = Adapter(check.first);
  if (ready(first)) {
    DebugLog::Log(check.hit);
    chosen = check.first;
    return true;
  }
  DebugLog::Log(check.miss);
  if (check.reloadOnMiss && first) {
    if (rewarded) first->CacheRewarded();
    else first->CacheInterstitial();
  }
  if (ready(Adapter(check.fallback))) {
    DebugLog::Log(check.fallbackHit);
    chosen = check.fallback;
    return true;
  }
  return false;
}

bool Ads_Controller::Has_Interstitial() {
  const Check* check = Row(kInterstitialChecks, CurrentInterstitialIndex);
  return check && RunCheck(*check, false, interstitialNetwork);
}

bool Ads_Controller::Has_Rewarded() {
  const Check* check = Row(kRewardedChecks, CurrentRewardedIndex);
  return check && RunCheck(*check, true, rewardedNetwork);
}

void Ads_Controller::Show_Interstitial() {
  // The rotation moves on every call, whatever shows.
  CurrentInterstitialIndex = Next(CurrentInterstitialIndex, std::size(kInterstitialChecks));
  const Network* net = Find(interstitialNetwork);
  if (!net) return;
  if (AdNetworkAdapter* a = Adapter(net->id)) a->ShowInterstitial();
  MessageLOG::Log(net->interstitialShown);
}

void Ads_Controller::Show_Rewarded(Rewarded condition) {
  RewardedCondition = condition;
  DebugLog::Log("Show Rewarded Here");
  DebugLog::Log(std::string("Show Ads From : ") + NetworkListName(rewardedNetwork));
  CurrentRewardedIndex = Next(CurrentRewardedIndex, std::size(kRewardedChecks));
  const Network* net = Find(rewardedNetwork);
  if (!net || !net->showsRewarded) return;
  if (AdNetworkAdapter* a = Adapter(net->id)) a->ShowRewarded();
}

// Resetting the condition uses up the reward: a second call without another Show_Rewarded finds
// None and logs nothing.
void Ads_Controller::RewardEvent() {
  if (RewardedCondition == Rewarded::Coins) MessageLOG::Log("RewardEvent");
  RewardedCondition = Rewarded::None;
}

void Ads_Controller::VIDEO_BEGAN() { DebugLog::Log("Video Began Stop All Sounds"); }

void Ads_Controller::VIDEO_END() { DebugLog::Log("Video End Resume All Sounds"); }

// The direct shows from here on bypass the mediation: they make no availability check, ignore the
// recorded network and leave the rotation index where it was.
void Ads_Controller::ShowApplovinInterstiatial() {
  Applovin->ShowInterstitial();
  MessageLOG::Log("ShowApplovinInterstiatial()");
}

void Ads_Controller::ShowChartBostInterstiatial() {
  CB->ShowInterstitial();
  MessageLOG::Log("ShowChartBostInterstiatial()");
}

void Ads_Controller::ShowPlazaInterstiatial() {
  PlazaAds->ShowInterstitial();
  MessageLOG::Log("ShowPlazaInterstiatial()");
}

void Ads_Controller::ShowAdmobInterstiatial() {
  // Logged before the show, so this line precedes the status lines that the Admob adapter writes
  // itself.
  MessageLOG::Log("ShowAdmobInterstiatial()");
  Admob->ShowInterstitial();
}

// The direct rewarded shows do not set RewardedCondition, so a RewardEvent that follows acts on
// whatever condition was left before.
void Ads_Controller::ShowApplovinRewarded() { Applovin->ShowRewarded(); }

void Ads_Controller::ShowChartBostRewardedl() { CB->ShowRewarded(); }

void Ads_Controller::ShowPlazaRewarded() { PlazaAds->ShowRewarded(); }
