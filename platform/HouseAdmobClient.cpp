// AdMob's objects on the house network. Both AdMob components share one inventory, as they
// share one network; an object destroyed while its load is under way hears nothing of it.
#include "platform/HouseAdmobClient.h"

using Kind = HouseAdNetwork::Kind;
using End = HouseAdNetwork::End;

namespace {
// Turns the house network's load and card callbacks into AdMob handler calls, skipping handlers
// that are not set. The client makes a new interstitial object on each request but keeps a single
// rewarded video, and they all name the same network, so they draw on the same slots. Load answers
// can arrive inside LoadAd itself, so handlers have to be set before it is called.
template <class F, class... A>
void Fire(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}
}  // namespace

class HouseAdmobClient::Interstitial final : public AdmobInterstitial {
 public:
  Interstitial(HouseAdNetwork& net, const std::string& network, std::string adUnitId)
      : net_(net), network_(network), adUnitId_(std::move(adUnitId)) {}
  void LoadAd(const AdRequest&) override {
    if (destroyed_) return;
    std::weak_ptr<int> alive = alive_;
    net_.Load(network_, Kind::Interstitial, [this, alive](bool filled, const std::string& error) {
      // The token is tested first: once it has expired the object is gone, and even destroyed_
      // must not be read.
      if (alive.expired() || destroyed_) return;
      loaded_ = filled;
      if (filled) Fire(OnAdLoaded);
      else Fire(OnAdFailedToLoad, error);
    });
  }
  // Both checks count: loaded_ says this object's own load was filled, while the network says the
  // shared advert has not since been used up by another object.
  bool IsLoaded() const override { return !destroyed_ && loaded_ && net_.IsLoaded(network_, Kind::Interstitial); }
  void Show() override {
    if (!IsLoaded()) return;
    std::weak_ptr<int> alive = alive_;
    loaded_ = false;
    net_.Show(
        network_, Kind::Interstitial,
        [this, alive] {
          if (!alive.expired()) Fire(OnAdOpening);
        },
        [this, alive](End) {
          if (!alive.expired()) Fire(OnAdClosed);
        });
  }
  // Stops later loads and shows and silences a pending load, but a card already handed to the
  // network still reports opening and closing while the object lives.
  void Destroy() override {
    destroyed_ = true;
    loaded_ = false;
  }
  std::string Describe() const override { return "InterstitialAd(" + adUnitId_ + ")"; }

 private:
  HouseAdNetwork& net_;
  std::string network_;
  std::string adUnitId_;
  bool loaded_ = false, destroyed_ = false;
  // Callbacks hold this weakly, so it expires with the object and never keeps it alive.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class HouseAdmobClient::RewardedVideo final : public AdmobRewardedVideo {
 public:
  RewardedVideo(HouseAdNetwork& net, const std::string& network) : net_(net), network_(network) {}
  void LoadAd(const AdRequest&, const std::string&) override {
    std::weak_ptr<int> alive = alive_;
    net_.Load(network_, Kind::Rewarded, [this, alive](bool filled, const std::string& error) {
      if (alive.expired()) return;
      if (filled) Fire(OnAdLoaded);
      else Fire(OnAdFailedToLoad, error);
    });
  }
  bool IsLoaded() const override { return net_.IsLoaded(network_, Kind::Rewarded); }
  void Show() override {
    std::weak_ptr<int> alive = alive_;
    net_.Show(
        network_, Kind::Rewarded,
        [this, alive] {
          if (alive.expired()) return;
          Fire(OnAdOpening);
          Fire(OnAdStarted);
        },
        [this, alive](End how) {
          if (alive.expired()) return;
          // The reward is reported before the close, and a skipped video reports the close alone.
          if (how == End::Finished) Fire(OnAdRewarded, kRewardAmount, std::string(kRewardType));
          Fire(OnAdClosed);
        });
  }

 private:
  HouseAdNetwork& net_;
  std::string network_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// network_ is declared before rewarded_, so it is already set when the rewarded video copies it.
HouseAdmobClient::HouseAdmobClient(HouseAdNetwork& net, std::string network)
    : net_(net), network_(std::move(network)), rewarded_(std::make_unique<RewardedVideo>(net, network_)) {
  net_.AddNetwork(network_);
}

std::unique_ptr<AdmobInterstitial> HouseAdmobClient::CreateInterstitial(const std::string& adUnitId) {
  return std::make_unique<Interstitial>(net_, network_, adUnitId);
}

HouseAdmobClient::~HouseAdmobClient() = default;

AdmobRewardedVideo& HouseAdmobClient::RewardBasedVideo() { return *rewarded_; }
