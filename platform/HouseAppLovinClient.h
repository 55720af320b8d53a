// The AppLovin client over the house network: its events are the texts the real one sends.
#pragma once
#include <memory>

#include "platform/AppLovinClient.h"
#include "platform/HouseAdNetwork.h"

class HouseAppLovinClient final : public AppLovinClient {
 public:
  // `network`: the network's name on the house network.
  HouseAppLovinClient(HouseAdNetwork& net, std::string network) : net_(net), network_(std::move(network)) {
    net_.AddNetwork(network_);
  }
  void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
  void InitializeSdk() override { initialized_ = true; }
  void SetUnityAdListener(const std::string& objectName, std::function<void(const std::string&)> deliver) override;
  void PreloadInterstitial() override;
  bool HasPreloadedInterstitial() override;
  void ShowInterstitial() override;
  void LoadIncentInterstitial() override;
  bool IsIncentReady() override;
  void ShowRewardedInterstitial() override;

  const std::string& SdkKey() const { return sdkKey_; }
  bool Initialized() const { return initialized_; }

 private:
  void Send(const std::string& text);
  // Callbacks of loads and cards that outlive this client do nothing.
  std::function<void(const std::string&)> Sender();

  HouseAdNetwork& net_;
  std::string network_;
  std::string sdkKey_, listener_;
  bool initialized_ = false;
  std::function<void(const std::string&)> deliver_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
