// AdMob through its client: a fresh interstitial object for every request, one rewarded video.
#include "services/Admob_Controller.h"

#include "menus/MessageLOG.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"

// Serves interstitials and one rewarded video through the AdMob client, loading on request. Start
// must run before rewarded calls have any effect, since it fetches the video object they share;
// interstitials need no such setup, because each request looks the client up again. Start loads
// nothing itself: the first load comes from a readiness query that misses or from a cache call.
// Showing an advert also arranges the next load. The client reports back through callbacks bound
// to this object, which OnDestroy detaches.
AdmobClient* Admob_Controller::Client() const { return engine().Adverts().Find<AdmobClient>(); }

void Admob_Controller::Start() {
  AdmobClient* client = Client();
  // Without a client rewardBasedVideo stays null, so HasRewarded answers false and the rewarded
  // requests and shows pass without effect.
  if (!client) return;
  AdmobClient& c = *client;
  c.SetiOSAppPauseOnBackground(true);
  c.Initialize(Android_app_ID);
  // A borrowed pointer to an object the client owns, so it is never deleted here.
  rewardBasedVideo = &c.RewardBasedVideo();
  // Each handler captures a bare this, which is why OnDestroy has to clear every one set here.
  rewardBasedVideo->OnAdLoaded = [this] { HandleRewardBasedVideoLoaded(); };
  rewardBasedVideo->OnAdFailedToLoad = [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); };
  rewardBasedVideo->OnAdOpening = [this] { HandleRewardBasedVideoOpened(); };
  rewardBasedVideo->OnAdStarted = [this] { HandleRewardBasedVideoStarted(); };
  rewardBasedVideo->OnAdRewarded = [this](double a, const std::string& t) { HandleRewardBasedVideoRewarded(a, t); };
  rewardBasedVideo->OnAdClosed = [this] { HandleRewardBasedVideoClosed(); };
  rewardBasedVideo->OnAdLeavingApplication = [this] { HandleRewardBasedVideoLeftApplication(); };
}

void Admob_Controller::OnDestroy() {
  // The client's object outlives this adapter; its handlers must not.
  if (rewardBasedVideo) {
    // This list must match the one in Start: a handler added there and left out here would call
    // into a destroyed adapter.
    rewardBasedVideo->OnAdLoaded = nullptr;
    rewardBasedVideo->OnAdFailedToLoad = nullptr;
    rewardBasedVideo->OnAdOpening = nullptr;
    rewardBasedVideo->OnAdStarted = nullptr;
    rewardBasedVideo->OnAdRewarded = nullptr;
    rewardBasedVideo->OnAdClosed = nullptr;
    rewardBasedVideo->OnAdLeavingApplication = nullptr;
  }
  // The interstitial is owned here, so its handlers go with it and need no clearing one by one.
  if (interstitial) interstitial->Destroy();
  interstitial.reset();
}

// Both kinds of advert load with this request. It is built anew for each load, so a changed
// TEST_DEVICE_ID takes effect from the next one.
AdRequest Admob_Controller::CreateAdRequest() const { return AdRequest{{"SIMULATOR", TEST_DEVICE_ID}, {"game"}}; }

bool Admob_Controller::HasInterstiatial() {
  if (interstitial && interstitial->IsLoaded()) return true;
  // The answer is still no on this call; a later query finds the advert once its load has
  // finished.
  RequestInterstitial();
  return false;
}

void Admob_Controller::CacheInterstitial() { RequestInterstitial(); }

bool Admob_Controller::HasRewarded() {
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) return true;
  RequestRewardBasedVideo();
  return false;
}

void Admob_Controller::CacheRewarded() { RequestRewardBasedVideo(); }

void Admob_Controller::RequestInterstitial() {
  // Whatever is held, loaded or still loading, is given up for the new request.
  if (interstitial) interstitial->Destroy();
  AdmobClient* c = Client();
  interstitial = c ? c->CreateInterstitial(Android_interstitial_ID) : nullptr;
  // With no client the old object has already been replaced by null, and the readiness query keeps
  // answering no.
  if (!interstitial) return;
  // Handlers are bound before LoadAd so that no event of this load can come before them.
  interstitial->OnAdLoaded = [this] { HandleInterstitialLoaded(); };
  interstitial->OnAdFailedToLoad = [this](const std::string& m) { HandleInterstitialFailedToLoad(m); };
  interstitial->OnAdOpening = [this] { HandleInterstitialOpened(); };
  interstitial->OnAdClosed = [this] { HandleInterstitialClosed(); };
  interstitial->OnAdLeavingApplication = [this] { HandleInterstitialLeftApplication(); };
  interstitial->LoadAd(CreateAdRequest());
}

void Admob_Controller::RequestRewardBasedVideo() {
  if (rewardBasedVideo) rewardBasedVideo->LoadAd(CreateAdRequest(), Android_rewarded_ID);
}

void Admob_Controller::ShowInterstitial() {
  MessageLOG::Log(" this.interstitial.Show()");
  // The status is read before Show, and a null interstitial gives an empty one.
  MessageLOG::Log(" Interstitial Status : " + (interstitial ? interstitial->Describe() : std::string()));
  if (!interstitial) MessageLOG::Log(" Interstitial Status : Null");
  else interstitial->Show();
  // Scheduled even when there was nothing to show, so a missing interstitial is requested again a
  // second later.
  Invoke("CacheInterstitial", [this] { CacheInterstitial(); }, 1.0f);
}

void Admob_Controller::ShowRewarded() {
  if (rewardBasedVideo) rewardBasedVideo->Show();
  // The next video is requested in the same call, without waiting for the closed event.
  RequestRewardBasedVideo();
}

void Admob_Controller::ShowRewardBasedVideo() {
  // Unlike ShowRewarded, this asks IsLoaded first and requests no further video afterwards.
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
  else DebugLog::Log("Reward based video ad is not ready yet");
}

void Admob_Controller::HandleInterstitialLoaded() {
  DebugLog::Log("HandleInterstitialLoaded event received");
  MessageLOG::Log("HandleInterstitialLoaded");
}
void Admob_Controller::HandleInterstitialFailedToLoad(const std::string& message) {
  DebugLog::Log("HandleInterstitialFailedToLoad event received with message: " + message);
  MessageLOG::Log("HandleInterstitialFailedToLoad +" + message);
}
void Admob_Controller::HandleInterstitialOpened() {
  DebugLog::Log("HandleInterstitialOpened event received");
  MessageLOG::Log("HandleInterstitialOpened");
}
void Admob_Controller::HandleInterstitialClosed() {
  DebugLog::Log("HandleInterstitialClosed event received");
  MessageLOG::Log("HandleInterstitialClosed");
}
void Admob_Controller::HandleInterstitialLeftApplication() {
  DebugLog::Log("HandleInterstitialLeftApplication event received");
  MessageLOG::Log(" HandleInterstitialLeftApplication");
}
void Admob_Controller::HandleRewardBasedVideoLoaded() {
  DebugLog::Log("HandleRewardBasedVideoLoaded event received");
  MessageLOG::Log("HandleRewardBasedVideoLoaded()");
}
void Admob_Controller::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  DebugLog::Log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
  // The failure message goes to the debug log alone; the interstitial's counterpart writes it to
  // both logs.
  MessageLOG::Log("HandleRewardBasedVideoFailedToLoad()");
}
void Admob_Controller::HandleRewardBasedVideoOpened() {
  DebugLog::Log("HandleRewardBasedVideoOpened event received");
  MessageLOG::Log("HandleRewardBasedVideoOpened()");
}
void Admob_Controller::HandleRewardBasedVideoStarted() {
  DebugLog::Log("HandleRewardBasedVideoStarted event received");
  MessageLOG::Log("HandleRewardBasedVideoStarted()");
}
void Admob_Controller::HandleRewardBasedVideoRewarded(double amount, const std::string& type) {
  char buf[32];
  // %g drops trailing zeros, so 10.0 is written as 10 and 2.5 as 2.5; its six significant digits
  // fit the buffer easily.
  std::snprintf(buf, sizeof buf, "%g", amount);
  DebugLog::Log(std::string("HandleRewardBasedVideoRewarded event received for ") + buf + " " + type);
  MessageLOG::Log("HandleRewardBasedVideoRewarded()");
}
void Admob_Controller::HandleRewardBasedVideoClosed() {
  DebugLog::Log("HandleRewardBasedVideoClosed event received");
  MessageLOG::Log("HandleRewardBasedVideoClosed()");
}
void Admob_Controller::HandleRewardBasedVideoLeftApplication() {
  DebugLog::Log("HandleRewardBasedVideoLeftApplication event received");
  MessageLOG::Log("HandleRewardBasedVideoLeftApplication()");
}
