// What the mediation asks of every network's adapter, for interstitials and rewarded videos
// alike: is one ready, load one, show one.
#pragma once

class AdNetworkAdapter {
 public:
  virtual ~AdNetworkAdapter() = default;
  // A readiness query that answers no leaves a load under way where the adapter's network
  // loads on request.
  virtual bool HasInterstiatial() = 0;
  virtual bool HasRewarded() = 0;
  // Nothing for a network whose client readies its adverts by itself.
  virtual void CacheInterstitial() {}
  virtual void CacheRewarded() {}
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewarded() = 0;
};
