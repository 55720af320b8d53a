// The Chartboost client: cached interstitials and rewarded videos per location, and events to
// which handlers subscribe and from which they unsubscribe.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/AdvertClient.h"

// One event of the client: handlers added and removed by their owner, called in order.
template <class... A>
class ClientEvent {
 public:
  using Fn = std::function<void(A...)>;
  void Add(const void* owner, Fn fn) { handlers_.emplace_back(owner, std::move(fn)); }
  void Remove(const void* owner) {
    std::erase_if(handlers_, [owner](const auto& h) { return h.first == owner; });
  }
  void Raise(A... args) const {
    auto copy = handlers_;  // a handler may unsubscribe while it runs
    for (auto& h : copy) h.second(args...);
  }
  size_t Count() const { return handlers_.size(); }

 private:
  std::vector<std::pair<const void*, Fn>> handlers_;
};

class ChartboostClient : public AdvertClient {
 public:
  static constexpr const char* kDefaultLocation = "Default";
  virtual ~ChartboostClient() = default;
  virtual void SetAutoCacheAds(bool on) = 0;
  virtual void CacheInterstitial(const std::string& location) = 0;
  virtual bool HasInterstitial(const std::string& location) = 0;
  virtual void ShowInterstitial(const std::string& location) = 0;
  virtual void CacheRewardedVideo(const std::string& location) = 0;
  virtual bool HasRewardedVideo(const std::string& location) = 0;
  virtual void ShowRewardedVideo(const std::string& location) = 0;

  ClientEvent<const std::string&, int> didCompleteRewardedVideo;  // location, reward
  ClientEvent<const std::string&> didCloseInterstitial;
  ClientEvent<const std::string&> didCloseRewardedVideo;
  ClientEvent<const std::string&> didDismissInterstitial;
  ClientEvent<const std::string&> willDisplayVideo;
};
