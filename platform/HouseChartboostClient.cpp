// Chartboost's requests answered by the house network; with automatic caching a shown advert
// is followed by a new load, as the real client does.
#include "platform/HouseChartboostClient.h"

using Kind = HouseAdNetwork::Kind;
using End = HouseAdNetwork::End;

// The location is ignored here and in the query: the network is asked by name and kind alone, so a
// load requested for one location answers for every other.
void HouseChartboostClient::CacheInterstitial(const std::string&) { net_.Load(network_, Kind::Interstitial, nullptr); }

bool HouseChartboostClient::HasInterstitial(const std::string&) { return net_.IsLoaded(network_, Kind::Interstitial); }

void HouseChartboostClient::ShowInterstitial(const std::string& location) {
  std::weak_ptr<int> alive = alive_;
  // The callback may run after this client is gone, so it holds a weak reference to alive_ and
  // tests it before touching any member.
  net_.Show(network_, Kind::Interstitial, nullptr, [this, alive, location](End) {
    if (alive.expired()) return;
    didDismissInterstitial.Raise(location);
    didCloseInterstitial.Raise(location);
    // The setting is read when the advert ends, so a change made while it was showing counts.
    // Loading comes after both events.
    if (autoCache_) CacheInterstitial(location);
  });
}

void HouseChartboostClient::CacheRewardedVideo(const std::string&) { net_.Load(network_, Kind::Rewarded, nullptr); }

bool HouseChartboostClient::HasRewardedVideo(const std::string&) { return net_.IsLoaded(network_, Kind::Rewarded); }

void HouseChartboostClient::ShowRewardedVideo(const std::string& location) {
  std::weak_ptr<int> alive = alive_;
  net_.Show(
      network_, Kind::Rewarded,
      [this, alive, location] {
        if (!alive.expired()) willDisplayVideo.Raise(location);
      },
      [this, alive, location](End how) {
        if (alive.expired()) return;
        // Only a finished video reports the reward, and it does so before the close event.
        if (how == End::Finished) didCompleteRewardedVideo.Raise(location, kReward);
        didCloseRewardedVideo.Raise(location);
        if (autoCache_) CacheRewardedVideo(location);
      });
}
