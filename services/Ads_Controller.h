// The one door to full-screen adverts: the interstitial shown after solved levels.
//
// No ad network is reachable on this machine, so this form only records what the game asks
// for: whether an interstitial is ready is a setting (`interstitialReady`), and every show is
// counted. The mediation over the networks replaces the bodies, not the signatures.
#pragma once

#include "platform/Behaviour.h"

class Ads_Controller : public Behaviour {
 public:
  enum class NetworkList : int { Applovin = 0, CB = 1, Plaza = 2, Admob = 3 };
  enum class Rewarded : int { None = 0, Coins = 1, Respawn = 2, GameMode = 3 };

  ~Ads_Controller() override;
  static inline Ads_Controller* instance = nullptr;

  // Recording stand-in: what the next readiness check answers, and what was asked.
  bool interstitialReady = false;
  int interstitialChecks = 0;
  int interstitialsShown = 0;

  void Awake() override;

  bool Has_Interstitial();
  void Show_Interstitial();
};
