// The AdMob client: interstitial objects made per ad unit and one rewarded-video object, each
// loaded with a request and reporting through its handlers.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/AdClientTypes.h"
#include "platform/AdvertClient.h"

class AdmobInterstitial {
 public:
  virtual ~AdmobInterstitial() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  // Releases the advert; the object answers not loaded afterwards.
  virtual void Destroy() = 0;
  // The object's text form, as a log line shows it.
  virtual std::string Describe() const = 0;

  std::function<void()> OnAdLoaded;
  std::function<void(const std::string& message)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdClosed;
  std::function<void()> OnAdLeavingApplication;
};

class AdmobRewardedVideo {
 public:
  virtual ~AdmobRewardedVideo() = default;
  virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;

  std::function<void()> OnAdLoaded;
  std::function<void(const std::string& message)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdStarted;
  std::function<void(double amount, const std::string& type)> OnAdRewarded;
  std::function<void()> OnAdClosed;
  std::function<void()> OnAdLeavingApplication;
};

class AdmobClient : public AdvertClient {
 public:
  virtual ~AdmobClient() = default;
  // Acts only on iOS; kept so the adapter's start-up reads as its network asks.
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  virtual void Initialize(const std::string& appId) = 0;
  virtual std::unique_ptr<AdmobInterstitial> CreateInterstitial(const std::string& adUnitId) = 0;
  // The client's single rewarded-video object.
  virtual AdmobRewardedVideo& RewardBasedVideo() = 0;
};
