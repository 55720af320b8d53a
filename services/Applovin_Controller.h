// The AppLovin adapter of the mediation: readiness, loads and shows, and the client's event
// texts turned into the mediation's calls.
#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "services/AdNetworkAdapter.h"

class AppLovinClient;

class Applovin_Controller : public Behaviour, public AdNetworkAdapter {
 public:
  // Build setting: the AppLovin SDK key.
  static inline std::string SDK_KEY = TESSARO_APPLOVIN_SDK_KEY;

  void Start() override;
  void OnDestroy() override;

  bool HasInterstiatial() override;
  void CacheInterstitial() override;
  bool HasRewarded() override;
  void CacheRewarded() override;
  void ShowInterstitial() override;
  void ShowRewarded() override;
  // The client's event messages arrive here, on the object named "Applovin_Controller".
  void onAppLovinEventReceived(const std::string& ev);

 private:
  // Null when no AppLovin client was registered: the network then has nothing to show.
  AppLovinClient* Client() const;
};
