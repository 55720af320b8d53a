// Plaza through its client, which starts and reloads by itself: no loads are asked for here.
#include "services/PlazaAds_Controller.h"

#include "menus/MessageLOG.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "platform/PlazaAdsClient.h"
#include "services/Ads_Controller.h"

// Answers both readiness queries from the Plaza client's single ready state and passes shows on to
// it. A rewarded show reports the video's beginning first, and its result comes back through live_
// to HandleShowResult, which rewards only a finished video.
PlazaAdsClient* PlazaAds_Controller::Client() const { return engine().Adverts().Find<PlazaAdsClient>(); }

bool PlazaAds_Controller::HasInterstiatial() {
  PlazaAdsClient* c = Client();
  return c && c->IsReady();
}

bool PlazaAds_Controller::HasRewarded() { return HasInterstiatial(); }

void PlazaAds_Controller::ShowInterstitial() {
  if (PlazaAdsClient* c = Client()) c->Show();
}

void PlazaAds_Controller::ShowRewarded() {
  // Captures no this: live_ is read when the result arrives, so an adapter destroyed in the
  // meantime is not touched.
  auto onResult = [](ShowResult r) {
    if (live_) live_->HandleShowResult(r);
  };
  // Comes before Show, so the beginning is reported ahead of the result even if the client answers
  // at once.
  if (Ads_Controller::instance) Ads_Controller::instance->VIDEO_BEGAN();
  if (PlazaAdsClient* c = Client()) c->Show("rewardedVideo", onResult);
}

void PlazaAds_Controller::HandleShowResult(ShowResult result) {
  switch (result) {
    case ShowResult::Finished:
      DebugLog::Log("Video completed - Offer a reward to the player");
      if (Ads_Controller::instance) Ads_Controller::instance->RewardEvent();
      MessageLOG::Log("RewardEvent");
      break;
    case ShowResult::Skipped:
      DebugLog::Log("Video was skipped - Do NOT reward the player");
      if (Ads_Controller::instance) Ads_Controller::instance->VIDEO_END();
      break;
    case ShowResult::Failed: DebugLog::Log("Video failed to show"); break;
  }
}
