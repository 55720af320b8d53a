// The rewarded video behind the skip dialog's coins offer.
//
// No ad network is reachable on this machine: this form records the requests, says a video
// is available while `rewardAvailable` is set, and lets the caller finish, skip or fail the
// video that is "on screen" (FinishVideo and friends), as the network's result callback would.
#pragma once

#include "platform/Behaviour.h"

class AdmobAds : public Behaviour {
 public:
  enum class ShowResult { Failed, Skipped, Finished };

  ~AdmobAds() override;
  static inline AdmobAds* self = nullptr;

  bool rewardAvailable = false;
  int videosShown = 0;
  bool videoOnScreen = false;

  void Awake() override;

  bool IsRewardAvailable();
  void ShowRewardVideo();
  // The network's answer for the video on screen; only a finished one pays.
  void HandleShowResult(ShowResult result);
  void FinishVideo() { HandleShowResult(ShowResult::Finished); }
};
