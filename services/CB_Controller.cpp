// Chartboost through its client, at its default location.
#include "services/CB_Controller.h"

#include "menus/MessageLOG.h"
#include "platform/ChartboostClient.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "services/Ads_Controller.h"

namespace {
// Carries the mediation's requests to the Chartboost client, all for one location, and turns the
// client's events into Ads_Controller calls. Handlers are added on enable and removed on disable
// or destruction, with this as their key. Loads are asked for at the start, after a failed
// readiness check and, delayed, after each show. The client is looked up for each use, and without
// one the requests do nothing.
const std::string kLocation = ChartboostClient::kDefaultLocation;
}

ChartboostClient* CB_Controller::Client() const { return engine().Adverts().Find<ChartboostClient>(); }

void CB_Controller::Start() {
  if (ChartboostClient* c = Client()) c->SetAutoCacheAds(true);
  CacheInterstitial();
  CacheRewarded();
}

void CB_Controller::OnEnable() {
  ChartboostClient* client = Client();
  if (!client) return;
  ChartboostClient& c = *client;
  // Removed first, so that enabling twice never subscribes a handler twice.
  Unsubscribe();
  // The lambdas capture this, so they must not outlive the object; passing this as the key as well
  // lets Unsubscribe find them without keeping a handle for each.
  c.didCompleteRewardedVideo.Add(this, [this](const std::string& l, int r) { didCompleteRewardedVideo(l, r); });
  c.didCloseInterstitial.Add(this, [this](const std::string& l) { Chartboost_didCloseInterstitial(l); });
  c.didCloseRewardedVideo.Add(this, [this](const std::string& l) { Chartboost_didCloseRewardedVideo(l); });
  c.didDismissInterstitial.Add(this, [this](const std::string& l) { Chartboost_didDismissInterstitial(l); });
  c.willDisplayVideo.Add(this, [this](const std::string& l) { Chartboost_willDisplayVideo(l); });
}

// Also runs when nothing is subscribed, as on the first enable. An event added in OnEnable needs
// its Remove here too, or enabling again would add a second handler.
void CB_Controller::Unsubscribe() {
  ChartboostClient* c = Client();
  if (!c) return;
  c->didCompleteRewardedVideo.Remove(this);
  c->didCloseInterstitial.Remove(this);
  c->didCloseRewardedVideo.Remove(this);
  c->didDismissInterstitial.Remove(this);
  c->willDisplayVideo.Remove(this);
}

void CB_Controller::OnDisable() { Unsubscribe(); }

void CB_Controller::OnDestroy() {
  // Client() goes through engine(), so the handlers are removed only while there is a current
  // engine.
  if (Engine::HasCurrent()) Unsubscribe();
}

bool CB_Controller::HasInterstiatial() {
  ChartboostClient* c = Client();
  if (c && c->HasInterstitial(kLocation)) return true;
  // The query has a side effect: a miss requests a load, and the answer stays false for this call
  // even if the load is quick.
  CacheInterstitial();
  return false;
}

void CB_Controller::CacheInterstitial() {
  if (ChartboostClient* c = Client()) c->CacheInterstitial(kLocation);
}

bool CB_Controller::HasRewarded() {
  ChartboostClient* c = Client();
  if (c && c->HasRewardedVideo(kLocation)) return true;
  CacheRewarded();
  return false;
}

void CB_Controller::CacheRewarded() {
  if (ChartboostClient* c = Client()) c->CacheRewardedVideo(kLocation);
}

void CB_Controller::ShowInterstitial() {
  MessageLOG::Log("ShowInterstitial()");
  if (ChartboostClient* c = Client()) c->ShowInterstitial(kLocation);
  // The delayed load is queued whether or not a client was there to show the advert.
  Invoke("CacheInterstitial", [this] { CacheInterstitial(); }, 1.0f);
}

void CB_Controller::ShowRewarded() {
  if (ChartboostClient* c = Client()) c->ShowRewardedVideo(kLocation);
  Invoke("CacheRewarded", [this] { CacheRewarded(); }, 1.0f);
}

void CB_Controller::didCompleteRewardedVideo(const std::string& location, int reward) {
  MessageLOG::Log("didCompleteRewardedVideo() :" + location);
  if (Ads_Controller::instance) {
    // The reward is reported before the end of the video, so the mediation hears of them in that
    // order.
    Ads_Controller::instance->RewardEvent();
    Ads_Controller::instance->VIDEO_END();
  }
  // The amount goes no further than this log line: with reward 5, RewardEvent is still called once
  // and without a number.
  DebugLog::Log("didCompleteRewardedVideo: reward " + std::to_string(reward) + " at location " + location);
  MessageLOG::Log("RewardEvent");
}

void CB_Controller::Chartboost_didCloseInterstitial(const std::string& location) {
  MessageLOG::Log("Chartboost_didCloseInterstitial() :" + location);
  if (Ads_Controller::instance) Ads_Controller::instance->VIDEO_END();
}

// Closing gives no reward; that comes only from didCompleteRewardedVideo.
void CB_Controller::Chartboost_didCloseRewardedVideo(const std::string& location) {
  MessageLOG::Log("Chartboost_didCloseRewardedVideo() :" + location);
  if (Ads_Controller::instance) Ads_Controller::instance->VIDEO_END();
}

void CB_Controller::Chartboost_didDismissInterstitial(const std::string& location) {
  MessageLOG::Log("Chartboost_didDismissInterstitial() :" + location);
  if (Ads_Controller::instance) Ads_Controller::instance->VIDEO_END();
}

void CB_Controller::Chartboost_willDisplayVideo(const std::string& location) {
  MessageLOG::Log("Chartboost_willDisplayVideo() :" + location);
  if (Ads_Controller::instance) Ads_Controller::instance->VIDEO_BEGAN();
}
