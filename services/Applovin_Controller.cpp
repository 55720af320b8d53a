// AppLovin through its client; the first matching word of an event text decides the call.
#include "services/Applovin_Controller.h"

#include "menus/MessageLOG.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "services/Ads_Controller.h"

// Keeps adverts loaded ahead of need and passes the client's events on to the mediation. Start
// sets the key, initialises the SDK and registers the listener before asking for the first two
// loads, so their events already have a receiver. A readiness query that finds nothing asks for a
// load and answers false, leaving a later query to succeed; each show asks for the next load one
// second afterwards. Without an Ads_Controller::instance, events are only logged.
void Applovin_Controller::Start() {
  AppLovinClient& c = engine().AppLovin();
  c.SetSdkKey(SDK_KEY);
  c.InitializeSdk();
  c.SetUnityAdListener(gameObject()->name, [this](const std::string& ev) { onAppLovinEventReceived(ev); });
  CacheInterstitial();
  CacheRewarded();
}

void Applovin_Controller::OnDestroy() {
  // The engine may already be gone at shutdown, hence the check. The registered lambda holds this
  // object, so it has to be replaced before the object dies.
  if (Engine::HasCurrent()) engine().AppLovin().SetUnityAdListener("", nullptr);
}

bool Applovin_Controller::HasInterstiatial() {
  if (engine().AppLovin().HasPreloadedInterstitial()) return true;
  CacheInterstitial();
  return false;
}

void Applovin_Controller::CacheInterstitial() { engine().AppLovin().PreloadInterstitial(); }

bool Applovin_Controller::HasRewarded() {
  if (engine().AppLovin().IsIncentReady()) return true;
  CacheRewarded();
  return false;
}

void Applovin_Controller::CacheRewarded() { engine().AppLovin().LoadIncentInterstitial(); }

void Applovin_Controller::ShowInterstitial() {
  engine().AppLovin().ShowInterstitial();
  Invoke("CacheInterstitial", [this] { CacheInterstitial(); }, 1.0f);
}

void Applovin_Controller::ShowRewarded() {
  engine().AppLovin().ShowRewardedInterstitial();
  Invoke("CacheRewarded", [this] { CacheRewarded(); }, 1.0f);
}

// The words are matched case-sensitively and anywhere in the text; a text with none of the three
// changes nothing.
void Applovin_Controller::onAppLovinEventReceived(const std::string& ev) {
  MessageLOG::Log("onAppLovinEventReceived()");
  Ads_Controller* ads = Ads_Controller::instance;
  // The reward is looked for first: a text naming both counts only as the reward.
  if (ev.find("REWARDAPPROVEDINFO") != std::string::npos) {
    if (ads) ads->RewardEvent();
    MessageLOG::Log("REWARDAPPROVEDINFO");
  } else if (ev.find("VIDEOBEGAN") != std::string::npos) {
    MessageLOG::Log("VIDEOBEGAN()");
    if (ads) ads->VIDEO_BEGAN();
  } else if (ev.find("VIDEOSTOPPED") != std::string::npos) {
    MessageLOG::Log("VIDEOSTOPPED()");
    if (ads) ads->VIDEO_END();
  }
}
