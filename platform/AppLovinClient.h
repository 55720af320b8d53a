// The AppLovin client: an SDK key, preloaded interstitials and incentivised videos, and its
// events delivered as text messages to one named receiver.
#pragma once
#include <functional>
#include <string>

#include "platform/AdvertClient.h"

class AppLovinClient : public AdvertClient {
 public:
  virtual ~AppLovinClient() = default;
  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void InitializeSdk() = 0;
  // The client's event messages ("VIDEOBEGAN", "REWARDAPPROVEDINFO", ...) go to the scene
  // object of this name; `deliver` hands them to it.
  virtual void SetUnityAdListener(const std::string& objectName, std::function<void(const std::string&)> deliver) = 0;
  virtual void PreloadInterstitial() = 0;
  virtual bool HasPreloadedInterstitial() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void LoadIncentInterstitial() = 0;
  virtual bool IsIncentReady() = 0;
  virtual void ShowRewardedInterstitial() = 0;
};
