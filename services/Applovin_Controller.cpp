// AppLovin through its client; the first matching word of an event text decides the call.
#include "services/Applovin_Controller.h"

#include "menus/MessageLOG.h"
#include "platform/AppLovinClient.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "services/Ads_Controller.h"

// Passes the mediation's readiness, load and show requests to the AppLovin client, which is looked
// up again for each request, so without a client they do nothing. Start sets the client up and
// asks for the first loads; later loads come from readiness checks that fail and from a delayed
// call after each show. Events come back through the listener and go on to Ads_Controller.
AppLovinClient* Applovin_Controller::Client() const { return engine().Adverts().Find<AppLovinClient>(); }

void Applovin_Controller::Start() {
  if (AppLovinClient* c = Client()) {
    c->SetSdkKey(SDK_KEY);
    c->InitializeSdk();
    c->SetUnityAdListener(gameObject()->name, [this](const std::string& ev) { onAppLovinEventReceived(ev); });
  }
  CacheInterstitial();
  CacheRewarded();
}

void Applovin_Controller::OnDestroy() {
  if (!Engine::HasCurrent()) return;
  // The listener's lambda holds a raw this, so it is replaced before the object goes away.
  if (AppLovinClient* c = Client()) c->SetUnityAdListener("", nullptr);
}

bool Applovin_Controller::HasInterstiatial() {
  AppLovinClient* c = Client();
  if (c && c->HasPreloadedInterstitial()) return true;
  // A miss also asks for a load, so asking again later can give true.
  CacheInterstitial();
  return false;
}

void Applovin_Controller::CacheInterstitial() {
  if (AppLovinClient* c = Client()) c->PreloadInterstitial();
}

bool Applovin_Controller::HasRewarded() {
  AppLovinClient* c = Client();
  if (c && c->IsIncentReady()) return true;
  CacheRewarded();
  return false;
}

void Applovin_Controller::CacheRewarded() {
  if (AppLovinClient* c = Client()) c->LoadIncentInterstitial();
}

void Applovin_Controller::ShowInterstitial() {
  if (AppLovinClient* c = Client()) c->ShowInterstitial();
  // Queued even when there was no client to show anything; the load then does nothing either.
  Invoke("CacheInterstitial", [this] { CacheInterstitial(); }, 1.0f);
}

void Applovin_Controller::ShowRewarded() {
  if (AppLovinClient* c = Client()) c->ShowRewardedInterstitial();
  Invoke("CacheRewarded", [this] { CacheRewarded(); }, 1.0f);
}

void Applovin_Controller::onAppLovinEventReceived(const std::string& ev) {
  MessageLOG::Log("onAppLovinEventReceived()");
  // May be null: the event is then only logged.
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
