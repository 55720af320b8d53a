// The Plaza client over the house network. It starts by itself and keeps its placements
// loaded: the default placement holds an interstitial, "rewardedVideo" a rewarded video.
#pragma once
#include <memory>

#include "platform/HouseAdNetwork.h"
#include "platform/PlazaAdsClient.h"

class HousePlazaAdsClient final : public PlazaAdsClient {
 public:
  // `network`: the network's name on the house network.
  HousePlazaAdsClient(HouseAdNetwork& net, std::string network) : net_(net), network_(std::move(network)) {
    net_.AddNetwork(network_);
    // It starts with the app: both placements are loading before anything asks for them, so
    // the first press of a run can find a video.
    net_.Load(network_, HouseAdNetwork::Kind::Interstitial, nullptr);
    net_.Load(network_, HouseAdNetwork::Kind::Rewarded, nullptr);
  }
  bool IsReady(const std::string& placement = "") override;
  void Show(const std::string& placement = "", std::function<void(ShowResult)> resultCallback = nullptr) override;

 private:
  static HouseAdNetwork::Kind KindOf(const std::string& placement);
  HouseAdNetwork& net_;
  std::string network_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
