// The AdMob client over the house network: interstitial objects and the one rewarded-video
// object report loads, failures, opening and closing through their handlers.
#pragma once
#include <memory>
#include <string>

#include "platform/AdmobClient.h"
#include "platform/HouseAdNetwork.h"

class HouseAdmobClient final : public AdmobClient {
 public:
  // `network`: the network's name on the house network.
  HouseAdmobClient(HouseAdNetwork& net, std::string network);
  ~HouseAdmobClient() override;
  void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground_ = pause; }
  void Initialize(const std::string& appId) override { appId_ = appId; }
  std::unique_ptr<AdmobInterstitial> CreateInterstitial(const std::string& adUnitId) override;
  AdmobRewardedVideo& RewardBasedVideo() override;

  static constexpr double kRewardAmount = 1;
  static constexpr const char* kRewardType = "coins";
  const std::string& AppId() const { return appId_; }

 private:
  class Interstitial;
  class RewardedVideo;
  HouseAdNetwork& net_;
  std::string network_;
  bool pauseOnBackground_ = false;
  std::string appId_;
  std::unique_ptr<AdmobRewardedVideo> rewarded_;
};
