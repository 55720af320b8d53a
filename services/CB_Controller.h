// The Chartboost adapter of the mediation; its five handlers are subscribed while it is enabled.
#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "services/AdNetworkAdapter.h"

class ChartboostClient;

class CB_Controller : public Behaviour, public AdNetworkAdapter {
 public:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool HasInterstiatial() override;
  void CacheInterstitial() override;
  bool HasRewarded() override;
  void CacheRewarded() override;
  void ShowInterstitial() override;
  void ShowRewarded() override;

  void didCompleteRewardedVideo(const std::string& location, int reward);
  void Chartboost_didCloseInterstitial(const std::string& location);
  void Chartboost_didCloseRewardedVideo(const std::string& location);
  void Chartboost_didDismissInterstitial(const std::string& location);
  void Chartboost_willDisplayVideo(const std::string& location);

 private:
  void Unsubscribe();
  // Null when no Chartboost client was registered: the network then has nothing to show.
  ChartboostClient* Client() const;
};
