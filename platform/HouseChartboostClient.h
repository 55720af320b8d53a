// The Chartboost client over the house network: automatic caching and the client's events.
#pragma once
#include <memory>

#include "platform/ChartboostClient.h"
#include "platform/HouseAdNetwork.h"

class HouseChartboostClient final : public ChartboostClient {
 public:
  // `network`: the network's name on the house network.
  HouseChartboostClient(HouseAdNetwork& net, std::string network) : net_(net), network_(std::move(network)) {
    net_.AddNetwork(network_);
  }
  void SetAutoCacheAds(bool on) override { autoCache_ = on; }
  void CacheInterstitial(const std::string& location) override;
  bool HasInterstitial(const std::string& location) override;
  void ShowInterstitial(const std::string& location) override;
  void CacheRewardedVideo(const std::string& location) override;
  bool HasRewardedVideo(const std::string& location) override;
  void ShowRewardedVideo(const std::string& location) override;

  // The reward a completed house video reports.
  static constexpr int kReward = 1;

 private:
  HouseAdNetwork& net_;
  std::string network_;
  bool autoCache_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
