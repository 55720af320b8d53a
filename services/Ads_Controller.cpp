// The mediation's checks (first network, miss, load, fallback), shows and rotation.
#include "services/Ads_Controller.h"

#include "menus/MessageLOG.h"
#include "platform/DebugLog.h"
#include "services/Admob_Controller.h"
#include "services/Applovin_Controller.h"
#include "services/CB_Controller.h"
#include "services/PlazaAds_Controller.h"

// Picks which ad network serves the next interstitial or rewarded video, with a fallback when the
// first choice has nothing. A Has call uses the current rotation index to choose a check, and that
// check records the network that answered. The matching Show call then shows from the recorded
// network and moves the index on, so Has should return true before Show is called. Interstitials
// and rewarded videos keep separate indexes and separate recorded networks. The adapter pointers
// are used without null tests, so they must be set before any check or show.
const char* NetworkListName(Ads_Controller::NetworkList n) {
  switch (n) {
    case Ads_Controller::NetworkList::Applovin: return "Applovin";
    case Ads_Controller::NetworkList::CB: return "CB";
    case Ads_Controller::NetworkList::Plaza: return "Plaza";
    case Ads_Controller::NetworkList::Admob: return "Admob";
  }
  // Reached only by a value outside the four enumerators; the empty name keeps the result a valid
  // string for callers that append it.
  return "";
}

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

// The index picks the network asked first, not necessarily the one that will show. Repeated calls
// ask the same network first until Show_Interstitial moves the index.
bool Ads_Controller::Has_Interstitial() {
  switch (CurrentInterstitialIndex) {
    case 0: return ApplovinInters();
    case 1: return CBInters();
    case 2: return PlazaInters();
    case 3: return AdmobInters();
    default: return false;
  }
}

// Only three slots here, against four for interstitials: Admob has no rewarded check, and
// Show_Rewarded wraps its index to match.
bool Ads_Controller::Has_Rewarded() {
  switch (CurrentRewardedIndex) {
    case 0: return ApplovinRewarded();
    case 1: return CBRewarded();
    case 2: return PlazaRewarded();
    default: return false;
  }
}

// The recorded network changes only on a hit. If both networks miss, interstitialNetwork keeps its
// earlier value, so false must not be followed by a show.
bool Ads_Controller::ApplovinInters() {
  if (Applovin->HasInterstiatial()) {
    DebugLog::Log("Custom ads : Has Applovin Ad");
    interstitialNetwork = NetworkList::Applovin;
    return true;
  }
  DebugLog::Log("Custom ads : Applovin Failed searching for plaza");
  // Asked for before the fallback is tried, so Applovin is told to cache even when Plaza fills
  // this turn.
  Applovin->CacheInterstitial();
  if (PlazaAds->HasInterstiatial()) {
    DebugLog::Log("Custom ads : Has Plaza Ad as applovin alternate");
    interstitialNetwork = NetworkList::Plaza;
    return true;
  }
  return false;
}

bool Ads_Controller::CBInters() {
  if (CB->HasInterstiatial()) {
    DebugLog::Log("Custom ads : Has CB Ad");
    interstitialNetwork = NetworkList::CB;
    return true;
  }
  DebugLog::Log("Custom ads : CB Failed searching for plaza");
  CB->CacheInterstitial();
  if (PlazaAds->HasInterstiatial()) {
    DebugLog::Log("Custom ads : Has Plaza Ad as CB alternate");
    interstitialNetwork = NetworkList::Plaza;
    return true;
  }
  return false;
}

// Plaza is itself the fallback of the Applovin and CB checks, so its own fallback is CB. No cache
// call is made on a miss here.
bool Ads_Controller::PlazaInters() {
  if (PlazaAds->HasInterstiatial()) {
    DebugLog::Log("Custom ads : Has Plaza Ad");
    interstitialNetwork = NetworkList::Plaza;
    return true;
  }
  DebugLog::Log("Custom ads : Plaza Failed searching for CB");
  if (CB->HasInterstiatial()) {
    DebugLog::Log("Custom ads : Has CB Ad as Plaza alternate");
    interstitialNetwork = NetworkList::CB;
    return true;
  }
  return false;
}

// Falls back to CB, not to Plaza as the Applovin and CB checks do.
bool Ads_Controller::AdmobInters() {
  if (Admob->HasInterstiatial()) {
    DebugLog::Log("Custom ads : Has Admob Ad");
    interstitialNetwork = NetworkList::Admob;
    return true;
  }
  DebugLog::Log("Custom ads : Admob Failed searching for CB");
  Admob->RequestInterstitial();
  if (CB->HasInterstiatial()) {
    DebugLog::Log("Custom ads : Has CB Ad as Admob alternate");
    interstitialNetwork = NetworkList::CB;
    return true;
  }
  return false;
}

// Same pattern as ApplovinInters, but it records into rewardedNetwork, so checking for a video
// leaves the chosen interstitial network alone.
bool Ads_Controller::ApplovinRewarded() {
  if (Applovin->HasRewarded()) {
    DebugLog::Log("Custom ads : Has Applovin Rewarded Ad");
    rewardedNetwork = NetworkList::Applovin;
    return true;
  }
  DebugLog::Log("Custom ads : Applovin Failed searching for plaza Rewarded");
  Applovin->CacheRewarded();
  if (PlazaAds->HasRewarded()) {
    DebugLog::Log("Custom ads : Has Plaza Rewarded Ad as applovin alternate");
    rewardedNetwork = NetworkList::Plaza;
    return true;
  }
  return false;
}

bool Ads_Controller::CBRewarded() {
  if (CB->HasRewarded()) {
    DebugLog::Log("Custom ads : Has CB Rewarded Ad");
    rewardedNetwork = NetworkList::CB;
    return true;
  }
  DebugLog::Log("Custom ads : CB Failed searching for plaza Rewarded");
  CB->CacheRewarded();
  if (PlazaAds->HasRewarded()) {
    DebugLog::Log("Custom ads : Has Plaza Rewarded Ad as CB alternate");
    rewardedNetwork = NetworkList::Plaza;
    return true;
  }
  return false;
}

// As with PlazaInters, a miss goes straight to CB without a cache call.
bool Ads_Controller::PlazaRewarded() {
  if (PlazaAds->HasRewarded()) {
    DebugLog::Log("Custom ads : Has Plaza Rewarded Ad");
    rewardedNetwork = NetworkList::Plaza;
    return true;
  }
  DebugLog::Log("Custom ads : Plaza Failed searching for CB Rewarded");
  if (CB->HasRewarded()) {
    DebugLog::Log("Custom ads : Has CB Rewarded Ad as Plaza alternate");
    rewardedNetwork = NetworkList::CB;
    return true;
  }
  return false;
}

// With index 3, Admob empty and CB ready, the check records CB; this call then wraps the index to
// 0 and still shows CB, since the switch reads the recorded network and not the index. The new
// index matters only to the next check.
void Ads_Controller::Show_Interstitial() {
  // The rotation moves on every call, whatever shows.
  CurrentInterstitialIndex = CurrentInterstitialIndex + 1 == 4 ? 0 : CurrentInterstitialIndex + 1;
  switch (interstitialNetwork) {
    case NetworkList::Applovin:
      Applovin->ShowInterstitial();
      MessageLOG::Log("NetworkList.Applovin");
      break;
    case NetworkList::CB:
      CB->ShowInterstitial();
      MessageLOG::Log(" CB.ShowInterstitial();");
      break;
    case NetworkList::Plaza:
      PlazaAds->ShowInterstitial();
      MessageLOG::Log(" PlazaAds.ShowInterstitial();");
      break;
    case NetworkList::Admob:
      Admob->ShowInterstitial();
      MessageLOG::Log(" Admob.ShowInterstitial();");
      break;
  }
}

void Ads_Controller::Show_Rewarded(Rewarded condition) {
  // Stored before the show, so the condition is already in place when RewardEvent runs.
  RewardedCondition = condition;
  DebugLog::Log("Show Rewarded Here");
  DebugLog::Log(std::string("Show Ads From : ") + NetworkListName(rewardedNetwork));
  // Cycles through 0, 1 and 2, the slots Has_Rewarded knows; a value of 3 would make it return
  // false.
  CurrentRewardedIndex = CurrentRewardedIndex == 2 ? 0 : CurrentRewardedIndex + 1;
  switch (rewardedNetwork) {
    case NetworkList::Plaza: PlazaAds->ShowRewarded(); break;
    case NetworkList::CB: CB->ShowRewarded(); break;
    case NetworkList::Applovin: Applovin->ShowRewarded(); break;
    // None of the rewarded checks records Admob, so this case just completes the switch.
    case NetworkList::Admob: break;
  }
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
