// The AdMob adapter of the mediation (interstitials; its rewarded operations work but the
// mediation never asks for them). Its handlers only write log lines.
#pragma once
#include <memory>
#include <string>

#include "platform/AdmobClient.h"
#include "platform/Behaviour.h"
#include "services/AdNetworkAdapter.h"

class Admob_Controller : public Behaviour, public AdNetworkAdapter {
 public:
  std::unique_ptr<AdmobInterstitial> interstitial;
  AdmobRewardedVideo* rewardBasedVideo = nullptr;
  // Build settings, in AdMob's forms.
  std::string Android_app_ID = TESSARO_ADMOB_APP_ID;
  std::string Android_interstitial_ID = TESSARO_ADMOB_INTERSTITIAL_ID;
  std::string Android_rewarded_ID = TESSARO_ADMOB_REWARDED_ID;
  // Build setting: the test device's 32-hex-digit identifier.
  static inline std::string TEST_DEVICE_ID = TESSARO_ADMOB_TEST_DEVICE_ID;

  void Start() override;
  void OnDestroy() override;

  bool HasInterstiatial() override;
  void CacheInterstitial() override;
  bool HasRewarded() override;
  void CacheRewarded() override;
  void ShowInterstitial() override;
  void ShowRewarded() override;
  void RequestInterstitial();
  void RequestRewardBasedVideo();
  void ShowRewardBasedVideo();
  AdRequest CreateAdRequest() const;

  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(double amount, const std::string& type);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

 private:
  // Null when no AdMob client was registered: the network then has nothing to show.
  AdmobClient* Client() const;
};
