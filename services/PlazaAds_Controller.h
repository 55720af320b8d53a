// The Plaza adapter of the mediation: one readiness query for both kinds, and the rewarded
// video's show result turned into the mediation's calls.
#pragma once
#include "platform/AdClientTypes.h"
#include "platform/Behaviour.h"
#include "services/AdNetworkAdapter.h"

class PlazaAdsClient;

class PlazaAds_Controller : public Behaviour, public AdNetworkAdapter {
 public:
  bool HasInterstiatial() override;
  bool HasRewarded() override;
  void ShowInterstitial() override;
  void ShowRewarded() override;
  void HandleShowResult(ShowResult result);

  void Awake() override { live_ = this; }
  ~PlazaAds_Controller() override {
    if (live_ == this) live_ = nullptr;
  }

 private:
  // Null when no Plaza client was registered: the network then has nothing to show.
  PlazaAdsClient* Client() const;
  // A result that arrives after the adapter is gone reaches nobody.
  static inline PlazaAds_Controller* live_ = nullptr;
};
