// AdMob interstitials shown by themselves in the menus, and the Plaza rewarded video that
// unlocks a level; outside the mediation, with a per-frame tick of its own.
#pragma once
#include <memory>
#include <string>

#include "platform/AdClientTypes.h"
#include "platform/AdmobClient.h"
#include "platform/Behaviour.h"

class SceneObject;

class AdmobAds : public Behaviour {
 public:
  ~AdmobAds() override;

  // Build settings, in AdMob's forms.
  std::string appId = TESSARO_ADMOB_APP_ID;
  std::string adUnitId = TESSARO_ADMOB_INTERSTITIAL_ID;
  std::unique_ptr<AdmobInterstitial> interstitial;
  float adRequestTimer = 0;
  float maxAdRequestTime = 90;
  float showWait = -10;
  static inline AdmobAds* self = nullptr;
  std::string logMsg;
  SceneObject* logTxt = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool IsRewardAvailable();
  void ShowRewardVideo();
  void HandleShowResult(ShowResult result);

  void HandleAdLoaded();
  void HandleAdFailedToLoad(const std::string& message);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeavingApplication();

 private:
  // A menu card may open this long after the screen changed, once nothing was pressed for
  // kQuietSeconds and no dialog is open.
  static constexpr float kScreenChangeSeconds = 1.5f;
  static constexpr float kQuietSeconds = 0.5f;
  bool CardMayOpen() const;
  int lastScreen_ = -1;  // the menu state, none before the first frame
  float sinceScreenChange_ = 0;
};
