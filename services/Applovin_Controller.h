// The AppLovin adapter of the mediation: readiness, loads and shows, and the client's event
// texts turned into the mediation's calls.
#pragma once
#include <string>

#include "platform/Behaviour.h"

class Applovin_Controller : public Behaviour {
 public:
  // Build setting: the AppLovin SDK key.
  static inline std::string SDK_KEY = TESSARO_APPLOVIN_SDK_KEY;

  void Start() override;
  void OnDestroy() override;

  bool HasInterstiatial();
  void CacheInterstitial();
  bool HasRewarded();
  void CacheRewarded();
  void ShowInterstitial();
  void ShowRewarded();
  // The client's event messages arrive here, on the object named "Applovin_Controller".
  void onAppLovinEventReceived(const std::string& ev);
};
