// The AdMob client over the house network: interstitial objects and the one rewarded-video
// object report loads, failures, opening and closing through their handlers.
#pragma once
#include <memory>

#include "platform/AdmobClient.h"
#include "platform/HouseAdNetwork.h"

class HouseAdmobClient final : public AdmobClient {
 public:
  explicit HouseAdmobClient(HouseAdNetwork& net);
  ~HouseAdmobClient() override;
  void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground_ = pause; }
  void Initialize(const std::string& appId) override { appId_ = appId; }
  std::unique_ptr<AdmobInterstitial> CreateInterstitial(const std::string& adUnitId) override;
  AdmobRewardedVideo& RewardBasedVideo() override;

  static constexpr const char* kNetwork = "Admob";
  static constexpr double kRewardAmount = 1;
  static constexpr const char* kRewardType = "coins";
  const std::string& AppId() const { return appId_; }

 private:
  class Interstitial;
  class RewardedVideo;
  HouseAdNetwork& net_;
  bool pauseOnBackground_ = false;
  std::string appId_;
  std::unique_ptr<AdmobRewardedVideo> rewarded_;
};
