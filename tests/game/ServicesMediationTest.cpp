// The mediation's checks as the network clients see them: which client is asked what, in which
// order, for every check of both rotations, with clients that record each request and answer
// as the case says. And a scene whose networks have no client at all.
#include <memory>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "platform/AdmobClient.h"
#include "platform/AppLovinClient.h"
#include "platform/ChartboostClient.h"
#include "platform/PlazaAdsClient.h"
#include "services/Admob_Controller.h"

namespace {

using flow::World;
using N = Ads_Controller::NetworkList;

// What the recording clients answer, and every request they were given, in order.
struct Requests {
  // All answers start as false, so a fresh Requests describes networks with nothing ready.
  // AppLovin and Chartboost have separate interstitial and rewarded answers because their clients
  // are asked about each kind by a different method.
  bool applovinInterstitial = false, applovinRewarded = false;
  bool cbInterstitial = false, cbRewarded = false;
  // One answer serves both kinds of advert: Plaza has a single readiness method, and only the
  // placement passed to it can differ.
  bool plaza = false;
  // There is no rewarded counterpart, since the recording AdMob video always says it is not
  // loaded.
  bool admobInterstitial = false;
  // One list is shared by all the clients, so the order of requests between networks is kept as
  // well as the order within one.
  std::vector<std::string> calls;
  void Note(std::string call) { calls.push_back(std::move(call)); }
};

// Keeps a reference to the test's Requests, not a copy: flags changed after registration take
// effect at the next question. The Requests must therefore outlive the client.
class RecordingAppLovin final : public AppLovinClient {
 public:
  explicit RecordingAppLovin(Requests& r) : r_(r) {}
  // The set-up calls are accepted but left out of the list, so expected lists hold advert requests
  // alone. The listener is dropped too, which means no AppLovin event ever comes back through this
  // client.
  void SetSdkKey(const std::string&) override {}
  void InitializeSdk() override {}
  void SetUnityAdListener(const std::string&, std::function<void(const std::string&)>) override {}
  void PreloadInterstitial() override { r_.Note("AppLovin.PreloadInterstitial"); }
  bool HasPreloadedInterstitial() override {
    // The question is noted before it is answered, so a readiness check shows up in the list
    // whether it hits or misses.
    r_.Note("AppLovin.HasPreloadedInterstitial");
    return r_.applovinInterstitial;
  }
  void ShowInterstitial() override { r_.Note("AppLovin.ShowInterstitial"); }
  void LoadIncentInterstitial() override { r_.Note("AppLovin.LoadIncentInterstitial"); }
  bool IsIncentReady() override {
    r_.Note("AppLovin.IsIncentReady");
    return r_.applovinRewarded;
  }
  void ShowRewardedInterstitial() override { r_.Note("AppLovin.ShowRewardedInterstitial"); }

 private:
  Requests& r_;
};

class RecordingChartboost final : public ChartboostClient {
 public:
  explicit RecordingChartboost(Requests& r) : r_(r) {}
  void SetAutoCacheAds(bool) override {}
  // The location becomes part of the noted text, as in "CB.CacheInterstitial Default", so a
  // request for the right advert at the wrong location fails the comparison.
  void CacheInterstitial(const std::string& l) override { r_.Note("CB.CacheInterstitial " + l); }
  bool HasInterstitial(const std::string& l) override {
    r_.Note("CB.HasInterstitial " + l);
    return r_.cbInterstitial;
  }
  void ShowInterstitial(const std::string& l) override { r_.Note("CB.ShowInterstitial " + l); }
  void CacheRewardedVideo(const std::string& l) override { r_.Note("CB.CacheRewardedVideo " + l); }
  bool HasRewardedVideo(const std::string& l) override {
    r_.Note("CB.HasRewardedVideo " + l);
    return r_.cbRewarded;
  }
  void ShowRewardedVideo(const std::string& l) override { r_.Note("CB.ShowRewardedVideo " + l); }

 private:
  Requests& r_;
};

class RecordingPlaza final : public PlazaAdsClient {
 public:
  explicit RecordingPlaza(Requests& r) : r_(r) {}
  bool IsReady(const std::string& placement) override {
    // The space is added before the placement whatever that is, so expected strings must keep it:
    // "Plaza.IsReady " ends in one.
    r_.Note("Plaza.IsReady " + placement);
    return r_.plaza;
  }
  // The result callback is discarded without being called, so a show through this client never
  // reports an end and cannot lead to a reward.
  void Show(const std::string& placement, std::function<void(ShowResult)>) override { r_.Note("Plaza.Show " + placement); }

 private:
  Requests& r_;
};

// Each interstitial is a new object owned by whoever asked for it, while the one rewarded video
// lives inside the client. Both kinds write to the same Requests.
class RecordingAdmob final : public AdmobClient {
 public:
  explicit RecordingAdmob(Requests& r) : r_(r), video_(r) {}
  void SetiOSAppPauseOnBackground(bool) override {}
  void Initialize(const std::string&) override {}
  std::unique_ptr<AdmobInterstitial> CreateInterstitial(const std::string&) override {
    r_.Note("Admob.CreateInterstitial");
    // The new object refers to the Requests directly and not to this client, so it needs only the
    // Requests to stay alive.
    return std::make_unique<Interstitial>(r_);
  }
  // The reference points at a member and is valid only as long as this client is.
  AdmobRewardedVideo& RewardBasedVideo() override { return video_; }

 private:
  class Interstitial final : public AdmobInterstitial {
   public:
    explicit Interstitial(Requests& r) : r_(r) {}
    void LoadAd(const AdRequest&) override { r_.Note("Admob.LoadAd"); }
    // Unlike the other networks' readiness questions, this one is not noted. That is why the ready
    // AdMob case expects an empty list of calls.
    bool IsLoaded() const override { return r_.admobInterstitial; }
    void Show() override { r_.Note("Admob.Show"); }
    // Only notes the request; the memory is released by the unique_ptr that CreateInterstitial
    // returned.
    void Destroy() override { r_.Note("Admob.Destroy"); }
    std::string Describe() const override { return "recording"; }

   private:
    Requests& r_;
  };
  class Video final : public AdmobRewardedVideo {
   public:
    explicit Video(Requests& r) : r_(r) {}
    void LoadAd(const AdRequest&, const std::string&) override { r_.Note("Admob.LoadRewardedVideo"); }
    bool IsLoaded() const override { return false; }
    void Show() override { r_.Note("Admob.ShowRewardedVideo"); }

   private:
    Requests& r_;
  };
  Requests& r_;
  Video video_;
};

// Picks out the mediation's own lines, those that begin with "Custom ads : ", from index `from`
// onward. Passing the log's size taken before a check leaves out what was logged at start-up.
std::vector<std::string> Traces(const LogCapture& log, size_t from) {
  std::vector<std::string> out;
  for (size_t i = from; i < log.lines.size(); ++i)
    if (log.lines[i].rfind("Custom ads : ", 0) == 0) out.push_back(log.lines[i]);
  return out;
}

// Every request of a check, in order: the first network's readiness (which loads on a miss where
// that network loads on request), the mediation's own load on a miss, then the fallback's
// readiness. A check that finds one stops there.
TEST(ServicesMediation, EachCheckAsksItsNetworksInOrder) {
  // One check in one situation. `index` is the position in the interstitial rotation (0 to 3) or
  // the rewarded one (0 to 2), as `rewarded` says; `check` only labels failures. The trace and the
  // calls are compared whole, so an extra, absent or reordered entry fails.
  struct Case {
    const char* check;
    bool rewarded;
    int index;
    bool firstReady, fallbackReady;
    bool found;
    N recorded;  // Admob, the marker, when nothing is found
    std::vector<std::string> trace, calls;
  };
  // A miss on CB rewarded with Plaza ready reads: HasRewardedVideo says no, the readiness check
  // caches, the mediation caches again, then Plaza.IsReady says yes and Plaza is recorded. Plaza
  // has no load request, so its own miss goes straight on to Chartboost, whose caching appears
  // only if it misses as well.
  const Case cases[] = {
      {"ApplovinInters", false, 0, true, true, true, N::Applovin,
       {"Custom ads : Has Applovin Ad"},
       {"AppLovin.HasPreloadedInterstitial"}},
      {"ApplovinInters", false, 0, false, false, false, N::Admob,
       {"Custom ads : Applovin Failed searching for plaza"},
       {"AppLovin.HasPreloadedInterstitial", "AppLovin.PreloadInterstitial", "AppLovin.PreloadInterstitial",
        "Plaza.IsReady "}},
      {"CBInters", false, 1, true, true, true, N::CB, {"Custom ads : Has CB Ad"}, {"CB.HasInterstitial Default"}},
      {"CBInters", false, 1, false, false, false, N::Admob,
       {"Custom ads : CB Failed searching for plaza"},
       {"CB.HasInterstitial Default", "CB.CacheInterstitial Default", "CB.CacheInterstitial Default", "Plaza.IsReady "}},
      {"PlazaInters", false, 2, true, true, true, N::Plaza, {"Custom ads : Has Plaza Ad"}, {"Plaza.IsReady "}},
      {"PlazaInters", false, 2, false, false, false, N::Admob,
       {"Custom ads : Plaza Failed searching for CB"},
       {"Plaza.IsReady ", "CB.HasInterstitial Default", "CB.CacheInterstitial Default"}},
      {"AdmobInters", false, 3, true, true, true, N::Admob, {"Custom ads : Has Admob Ad"}, {}},
      // Every AdMob request replaces its interstitial object with a fresh one.
      {"AdmobInters", false, 3, false, false, false, N::Admob,
       {"Custom ads : Admob Failed searching for CB"},
       {"Admob.Destroy", "Admob.CreateInterstitial", "Admob.LoadAd", "Admob.Destroy", "Admob.CreateInterstitial",
        "Admob.LoadAd", "CB.HasInterstitial Default", "CB.CacheInterstitial Default"}},
      {"ApplovinRewarded", true, 0, true, true, true, N::Applovin,
       {"Custom ads : Has Applovin Rewarded Ad"},
       {"AppLovin.IsIncentReady"}},
      {"ApplovinRewarded", true, 0, false, true, true, N::Plaza,
       {"Custom ads : Applovin Failed searching for plaza Rewarded", "Custom ads : Has Plaza Rewarded Ad as applovin alternate"},
       {"AppLovin.IsIncentReady", "AppLovin.LoadIncentInterstitial", "AppLovin.LoadIncentInterstitial", "Plaza.IsReady "}},
      {"ApplovinRewarded", true, 0, false, false, false, N::Admob,
       {"Custom ads : Applovin Failed searching for plaza Rewarded"},
       {"AppLovin.IsIncentReady", "AppLovin.LoadIncentInterstitial", "AppLovin.LoadIncentInterstitial", "Plaza.IsReady "}},
      {"CBRewarded", true, 1, true, true, true, N::CB, {"Custom ads : Has CB Rewarded Ad"}, {"CB.HasRewardedVideo Default"}},
      {"CBRewarded", true, 1, false, true, true, N::Plaza,
       {"Custom ads : CB Failed searching for plaza Rewarded", "Custom ads : Has Plaza Rewarded Ad as CB alternate"},
       {"CB.HasRewardedVideo Default", "CB.CacheRewardedVideo Default", "CB.CacheRewardedVideo Default", "Plaza.IsReady "}},
      {"CBRewarded", true, 1, false, false, false, N::Admob,
       {"Custom ads : CB Failed searching for plaza Rewarded"},
       {"CB.HasRewardedVideo Default", "CB.CacheRewardedVideo Default", "CB.CacheRewardedVideo Default", "Plaza.IsReady "}},
      {"PlazaRewarded", true, 2, true, true, true, N::Plaza, {"Custom ads : Has Plaza Rewarded Ad"}, {"Plaza.IsReady "}},
      {"PlazaRewarded", true, 2, false, true, true, N::CB,
       {"Custom ads : Plaza Failed searching for CB Rewarded", "Custom ads : Has CB Rewarded Ad as Plaza alternate"},
       {"Plaza.IsReady ", "CB.HasRewardedVideo Default"}},
      {"PlazaRewarded", true, 2, false, false, false, N::Admob,
       {"Custom ads : Plaza Failed searching for CB Rewarded"},
       {"Plaza.IsReady ", "CB.HasRewardedVideo Default", "CB.CacheRewardedVideo Default"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.check) + (c.firstReady ? ", first ready" : c.fallbackReady ? ", fallback ready" : ", none"));
    // Declared before the World so that it is destroyed after it: the clients registered below
    // hold references to it until the engine is gone.
    Requests r;
    LogCapture log;
    // A new World for each case keeps loaded adverts, rotation positions and recorded networks
    // from leaking into the next. Every answer is still false while it starts up.
    World w(flow::PastTutorial(9, 100), {}, 7, nullptr, [&r](Engine& e) {
      e.Adverts().Add<AppLovinClient>(std::make_unique<RecordingAppLovin>(r));
      e.Adverts().Add<ChartboostClient>(std::make_unique<RecordingChartboost>(r));
      e.Adverts().Add<PlazaAdsClient>(std::make_unique<RecordingPlaza>(r));
      e.Adverts().Add<AdmobClient>(std::make_unique<RecordingAdmob>(r));
    });
    // The first network answers as the case says; so does the fallback, which for every check
    // but Plaza's is Plaza or Chartboost.
    N first = c.index == 0 ? N::Applovin : c.index == 1 ? N::CB : c.index == 2 ? N::Plaza : N::Admob;
    // The fallback is never the first network itself: indexes 0 and 1 fall back to Plaza, 2 and 3
    // to Chartboost.
    N fallback = first == N::Applovin || first == N::CB ? N::Plaza : N::CB;
    // Sets the flag that the check in hand will read, choosing between the interstitial and
    // rewarded one by the case. Plaza and AdMob have one flag each.
    auto answer = [&](N n, bool ready) {
      if (n == N::Applovin) (c.rewarded ? r.applovinRewarded : r.applovinInterstitial) = ready;
      if (n == N::CB) (c.rewarded ? r.cbRewarded : r.cbInterstitial) = ready;
      if (n == N::Plaza) r.plaza = ready;
      if (n == N::Admob) r.admobInterstitial = ready;
    };
    // The two networks always differ, so neither call overwrites the other's answer.
    answer(fallback, c.fallbackReady);
    answer(first, c.firstReady);
    // The AdMob adapter loads nothing at start-up: an interstitial object for it to ask.
    w.ads->Admob->CacheInterstitial();
    // Both records start at the marker, so a hit on another network has to change its own record,
    // and the other rotation's must stay as it is. For the AdMob check the record is the same
    // after a hit or a miss; the return value and the trace tell them apart.
    w.ads->interstitialNetwork = w.ads->rewardedNetwork = N::Admob;
    // Must come after the CacheInterstitial call above, whose requests would otherwise stand at
    // the head of the list, along with those from start-up.
    r.calls.clear();
    size_t from = log.lines.size();
    if (c.rewarded) {
      w.ads->CurrentRewardedIndex = c.index;
      EXPECT_EQ(w.ads->Has_Rewarded(), c.found);
      EXPECT_EQ(w.ads->rewardedNetwork, c.recorded);
      EXPECT_EQ(w.ads->interstitialNetwork, N::Admob);
    } else {
      w.ads->CurrentInterstitialIndex = c.index;
      EXPECT_EQ(w.ads->Has_Interstitial(), c.found);
      EXPECT_EQ(w.ads->interstitialNetwork, c.recorded);
      EXPECT_EQ(w.ads->rewardedNetwork, N::Admob);
    }
    EXPECT_EQ(Traces(log, from), c.trace);
    EXPECT_EQ(r.calls, c.calls);
  }
}

// A show goes to the recorded network's client alone, and each rotation comes round after as
// many shows as it has checks.
TEST(ServicesMediation, ShowsReachTheRecordedNetworkAndRotateRoundTheTable) {
  Requests r;
  LogCapture log;
  // One World serves all four cases here, because the rotation positions checked at the end have
  // to add up over the shows.
  World w(flow::PastTutorial(9, 100), {}, 7, nullptr, [&r](Engine& e) {
    e.Adverts().Add<AppLovinClient>(std::make_unique<RecordingAppLovin>(r));
    e.Adverts().Add<ChartboostClient>(std::make_unique<RecordingChartboost>(r));
    e.Adverts().Add<PlazaAdsClient>(std::make_unique<RecordingPlaza>(r));
    e.Adverts().Add<AdmobClient>(std::make_unique<RecordingAdmob>(r));
  });
  const struct {
    N network;
    const char* interstitialShow;  // the client's request
    const char* rewardedShow;      // none for AdMob: the mediation never shows its videos
  } cases[] = {
      {N::Applovin, "AppLovin.ShowInterstitial", "AppLovin.ShowRewardedInterstitial"},
      {N::CB, "CB.ShowInterstitial Default", "CB.ShowRewardedVideo Default"},
      {N::Plaza, "Plaza.Show ", "Plaza.Show rewardedVideo"},
      {N::Admob, "Admob.Show", nullptr},
  };
  w.ads->Admob->CacheInterstitial();
  for (const auto& c : cases) {
    SCOPED_TRACE(NetworkListName(c.network));
    // AdMob's interstitial has to count as loaded for its show. The other networks' flags stay
    // false throughout.
    r.admobInterstitial = true;
    r.calls.clear();
    // The network is recorded by hand, without a readiness check, so the show is tested apart from
    // the search that normally precedes it.
    w.ads->interstitialNetwork = c.network;
    w.ads->Show_Interstitial();
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was asked.
    ASSERT_FALSE(r.calls.empty());
    // Only the last request is compared, which allows others before the show. The rewarded
    // comparison below takes the whole list.
    EXPECT_EQ(r.calls.back(), c.interstitialShow);
    r.calls.clear();
    w.ads->rewardedNetwork = c.network;
    w.ads->Show_Rewarded(Ads_Controller::Rewarded::Coins);
    // The null pointer that marks AdMob must not reach the string constructor, so that case takes
    // the other branch and expects no request at all.
    if (c.rewardedShow) EXPECT_EQ(r.calls, std::vector<std::string>{c.rewardedShow});
    else EXPECT_TRUE(r.calls.empty());
  }
  // From 0, four shows step through 1, 2 and 3 and back to 0.
  EXPECT_EQ(w.ads->CurrentInterstitialIndex, 0) << "four interstitial checks: four shows come round";
  // From 0, the positions are 1, 2, 0 and 1. The AdMob pass counts as well, although no video was
  // shown.
  EXPECT_EQ(w.ads->CurrentRewardedIndex, 1) << "three rewarded checks: the fourth show is one on";
}

// Without a client for any network the scene still plays: every check finds nothing, a player
// asking for free coins is told nothing is there, and no report or advert goes anywhere.
TEST(ServicesMediation, NetworksWithoutAClientHaveNothingToShow) {
  LogCapture log;
  // The set-up function registers nothing, so a lookup of any of these clients finds none.
  World w(flow::PastTutorial(9, 100), {}, 7, nullptr, [](Engine&) {});
  for (int i = 0; i < 4; ++i) {
    w.ads->CurrentInterstitialIndex = i;
    EXPECT_FALSE(w.ads->Has_Interstitial()) << i;
  }
  for (int i = 0; i < 3; ++i) {
    w.ads->CurrentRewardedIndex = i;
    EXPECT_FALSE(w.ads->Has_Rewarded()) << i;
  }
  // The loop above leaves the rotation at 2; the player's request starts from the first check.
  w.ads->CurrentRewardedIndex = 0;
  w.Step(60);
  w.Press(w.At(w.panels[MenuState::MAIN], "BtnWatchAnAd"));
  w.Step(60);
  w.Press(w.At(w.E().Canvas(), "WatchAnAdPopup/BtnConfirm"));
  w.Step(300);
  EXPECT_TRUE(log.Contains("Has_Rewarded Not Found")) << log.All();
  EXPECT_EQ(w.Prefs().GetInt("myCoins"), 100) << "no video, no coins";
  w.gc->BtnStartLevel(3, false);
  w.Step(600);
  EXPECT_EQ(w.menu->selectedMenu, MenuState::IN_GAME) << "the level plays on";
  // Events of the "platform" service are allowed; one under any other service name fails, and the
  // message gives the event's name.
  for (const AnalyticsEvent& e : w.E().AnalyticsOut().events)
    EXPECT_EQ(e.service, "platform") << "no analytics client, no event of its service: " << e.name;
}

}  // namespace
