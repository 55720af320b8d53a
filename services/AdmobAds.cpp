// Rewarded video requests, recorded; a finished video pays through the game controller.
#include "services/AdmobAds.h"

#include "game/GameController.h"
#include "platform/DebugLog.h"

AdmobAds::~AdmobAds() {
  if (self == this) self = nullptr;
}

void AdmobAds::Awake() { self = this; }

bool AdmobAds::IsRewardAvailable() { return rewardAvailable; }

void AdmobAds::ShowRewardVideo() {
  if (!IsRewardAvailable()) return;
  ++videosShown;
  videoOnScreen = true;
}

void AdmobAds::HandleShowResult(ShowResult result) {
  // Only a video that was shown can report; a stray result pays nothing.
  if (!videoOnScreen) {
    DebugLog::Log("AdmobAds: a video result arrived with no video on screen; ignored");
    return;
  }
  videoOnScreen = false;
  switch (result) {
    case ShowResult::Failed: DebugLog::Log("The ad failed to be shown."); break;
    case ShowResult::Skipped: DebugLog::Log("The ad was skipped before reaching the end."); break;
    case ShowResult::Finished:
      DebugLog::Log("The ad was successfully shown.");
      if (GameController::self) GameController::self->AfterWatchVideo();
      break;
  }
}
