// The mediation's rotation and fallback, the adapters' callbacks and the menu adverts, played on
// the real scene with the house network set per network.
#include <algorithm>

#include "FlowFixture.h"
#include "platform/ChartboostClient.h"
#include "services/Admob_Controller.h"
#include "services/Applovin_Controller.h"
#include "services/PlazaAds_Controller.h"

namespace {

using flow::World;
using Fill = HouseAdNetwork::Fill;
using End = HouseAdNetwork::End;

// The saved values each test's World starts from. What a test needs beyond them (fills, indexes,
// wait times) it sets on the World afterwards.
std::map<std::string, int> Player() { return flow::PastTutorial(9, 100); }

// The log lines from `from` on that contain `part`, in order.
std::vector<std::string> Lines(const LogCapture& log, const std::string& part, size_t from = 0) {
  std::vector<std::string> out;
  // A `from` at or past the end gives an empty list, so a caller can take log.lines.size() before
  // an action and get just the lines that action added.
  for (size_t i = from; i < log.lines.size(); ++i)
    if (log.lines[i].find(part) != std::string::npos) out.push_back(log.lines[i]);
  return out;
}

// The four fills have one type, so two swapped arguments still compile. Their order is that of the
// interstitial indexes 0 to 3, and the rows of the case table below follow it too.
void SetFills(World& w, Fill applovin, Fill cb, Fill plaza, Fill admob) {
  HouseAdNetwork& h = w.House();
  h.SetFill("Applovin", applovin);
  h.SetFill("CB", cb);
  h.SetFill("Plaza", plaza);
  h.SetFill("Admob", admob);
}

// A miss tries one fallback and then gives up: indexes 0 and 1 fall back to Plaza, 2 and 3 to CB.
// So index 0 with just CB and Admob ready finds nothing, although two networks could show.
TEST(ServicesAds, InterstitialCheckAsksTheIndexedNetworkThenItsFallback) {
  using N = Ads_Controller::NetworkList;
  const Fill R = Fill::Ready, E = Fill::Empty;
  struct Case {
    // 0 to 3 name a network; 4 is one past the last and must answer false without writing a line.
    int index;
    Fill applovin, cb, plaza, admob;
    bool found;
    N network;                        // recorded (the old value, Admob, when nothing is found)
    std::vector<std::string> trace;   // the "Custom ads" lines, in order
  };
  const Case cases[] = {
      {0, R, R, R, R, true, N::Applovin, {"Custom ads : Has Applovin Ad"}},
      {0, E, E, R, E, true, N::Plaza, {"Custom ads : Applovin Failed searching for plaza", "Custom ads : Has Plaza Ad as applovin alternate"}},
      {0, E, R, E, R, false, N::Admob, {"Custom ads : Applovin Failed searching for plaza"}},
      {1, R, R, E, E, true, N::CB, {"Custom ads : Has CB Ad"}},
      {1, R, E, R, R, true, N::Plaza, {"Custom ads : CB Failed searching for plaza", "Custom ads : Has Plaza Ad as CB alternate"}},
      {2, R, R, R, R, true, N::Plaza, {"Custom ads : Has Plaza Ad"}},
      {2, R, R, E, R, true, N::CB, {"Custom ads : Plaza Failed searching for CB", "Custom ads : Has CB Ad as Plaza alternate"}},
      {3, E, E, E, R, true, N::Admob, {"Custom ads : Has Admob Ad"}},
      {3, R, R, R, E, true, N::CB, {"Custom ads : Admob Failed searching for CB", "Custom ads : Has CB Ad as Admob alternate"}},
      {3, R, E, R, E, false, N::Admob, {"Custom ads : Admob Failed searching for CB"}},
      {4, R, R, R, R, false, N::Admob, {}},
  };
  for (const Case& c : cases) {
    // The row number comes from the address of c, so c has to stay a reference into the array; a
    // copy would have an unrelated address.
    SCOPED_TRACE("index " + std::to_string(c.index) + " case " + std::to_string(&c - cases));
    LogCapture log;
    World w(Player());
    // The fills are set before the AdMob request further down, so that the request meets the fill
    // of its own row.
    SetFills(w, c.applovin, c.cb, c.plaza, c.admob);
    w.ads->CurrentInterstitialIndex = c.index;
    // The AdMob adapter loads nothing at start-up; its first readiness query would miss.
    w.ads->Admob->CacheInterstitial();
    w.ads->interstitialNetwork = N::Admob;  // a marker: a check that finds nothing leaves it
    // Taken after the set-up, so lines written while the scene starts or AdMob loads stay out of
    // the trace, which is compared whole and in order.
    size_t from = log.lines.size();
    EXPECT_EQ(w.ads->Has_Interstitial(), c.found);
    EXPECT_EQ(w.ads->interstitialNetwork, c.network);
    EXPECT_EQ(Lines(log, "Custom ads : ", from), c.trace);
    EXPECT_EQ(w.ads->CurrentInterstitialIndex, c.index) << "a check moves no index";
  }
}

TEST(ServicesAds, AdmobMissAsksForANewInterstitialEveryTime) {
  LogCapture log;
  World w(Player());
  SetFills(w, Fill::Empty, Fill::Empty, Fill::Empty, Fill::Empty);
  w.ads->CurrentInterstitialIndex = 3;
  // Kept for its address alone. The query may replace and free this object, so nothing may be read
  // through the pointer afterwards.
  AdmobInterstitial* before = w.ads->Admob->interstitial.get();
  EXPECT_FALSE(w.ads->Has_Interstitial());
  AdmobInterstitial* after = w.ads->Admob->interstitial.get();
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before) << "a fresh interstitial object for the request";
  EXPECT_FALSE(Lines(log, "HandleInterstitialFailedToLoad event received with message: No fill").empty()) << log.All();
  EXPECT_EQ(w.ads->CurrentInterstitialIndex, 3);
}

TEST(ServicesAds, ShowsRotateTheFirstChoiceWhateverShowed) {
  LogCapture log;
  World w(Player());
  SetFills(w, Fill::Ready, Fill::Ready, Fill::Ready, Fill::Ready);
  w.ads->Admob->CacheInterstitial();
  // Interstitials: AppLovin, Chartboost, Plaza, AdMob, AppLovin.
  const char* lines[] = {"NetworkList.Applovin", " CB.ShowInterstitial();", " PlazaAds.ShowInterstitial();",
                         " Admob.ShowInterstitial();", "NetworkList.Applovin"};
  // Five shows over four networks, to see the index wrap: after the fourth it is 4 % 4 = 0, and
  // the fifth show is AppLovin's again.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // The check has to come before the show, because it is what records the network in
    // interstitialNetwork.
    ASSERT_TRUE(w.ads->Has_Interstitial());
    size_t from = log.lines.size();
    w.ads->Show_Interstitial();
    EXPECT_EQ(w.ads->CurrentInterstitialIndex, (i + 1) % 4);
    EXPECT_EQ(Lines(log, lines[i], from).size(), 1u) << log.All();
    ASSERT_TRUE(w.House().CurrentCard());
    // The card is ended before the next round; otherwise CurrentCard could still be this one and
    // would prove nothing about the next show.
    EXPECT_TRUE(w.House().EndCard(End::Closed));
    w.Step(70);  // the adapters' next loads, a second later
  }
  // Rewarded: AppLovin, Chartboost, Plaza, AppLovin; the purpose is recorded.
  const char* networks[] = {"Applovin", "CB", "Plaza", "Applovin"};
  // Rewarded videos rotate over three networks, without AdMob, so the index runs 1, 2, 0, 1 after
  // the four shows.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(networks[i]);
    ASSERT_TRUE(w.ads->Has_Rewarded());
    size_t from = log.lines.size();
    w.ads->Show_Rewarded(Ads_Controller::Rewarded::Coins);
    EXPECT_EQ(w.ads->RewardedCondition, Ads_Controller::Rewarded::Coins);
    EXPECT_EQ(w.ads->CurrentRewardedIndex, (i + 1) % 3);
    EXPECT_EQ(Lines(log, std::string("Show Ads From : ") + networks[i], from).size(), 1u);
    const HouseAdNetwork::Card* card = w.House().CurrentCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->network, networks[i]);
    // Finished, not Closed as for the interstitials: the video has to be watched to its end for
    // the reward report that the next line looks for.
    EXPECT_TRUE(w.House().EndCard(End::Finished));
    EXPECT_EQ(w.ads->RewardedCondition, Ads_Controller::Rewarded::None) << "the reward report clears it";
    w.Step(70);
  }
  // A fallback show still moves the rotation one step.
  SetFills(w, Fill::Empty, Fill::Ready, Fill::Ready, Fill::Ready);
  // AppLovin is empty here, so Plaza shows in its place. The index must then go from 0 to 1;
  // counting on from Plaza's own index 2 would give 3.
  w.ads->CurrentInterstitialIndex = 0;
  ASSERT_TRUE(w.ads->Has_Interstitial());
  EXPECT_EQ(w.ads->interstitialNetwork, Ads_Controller::NetworkList::Plaza);
  w.ads->Show_Interstitial();
  EXPECT_EQ(w.ads->CurrentInterstitialIndex, 1);
  // A rewarded index out of range answers false.
  w.ads->CurrentRewardedIndex = 3;
  // 3 is AdMob's index among the interstitials, but the rewarded indexes end at 2.
  EXPECT_FALSE(w.ads->Has_Rewarded());
}

TEST(ServicesAds, RewardEventWritesItsLineOnlyForCoins) {
  // Both purposes end as None; the difference lies in the log, where Coins leaves one line and
  // None leaves none.
  for (auto cond : {Ads_Controller::Rewarded::None, Ads_Controller::Rewarded::Coins}) {
    LogCapture log;
    World w(Player());
    w.ads->RewardedCondition = cond;
    w.ads->RewardEvent();
    EXPECT_EQ(Lines(log, "RewardEvent").size(), cond == Ads_Controller::Rewarded::Coins ? 1u : 0u);
    EXPECT_EQ(w.ads->RewardedCondition, Ads_Controller::Rewarded::None);
  }
}

// The mediation's calls, in order, as their lines show them. A reward shows twice: the
// mediation's "RewardEvent" line, then the Chartboost or Plaza adapter's own.
std::vector<std::string> Calls(const LogCapture& log, size_t from) {
  std::vector<std::string> out;
  for (size_t i = from; i < log.lines.size(); ++i) {
    const std::string& l = log.lines[i];
    // Whole lines are compared, not parts as in Lines, so a longer line that merely contains one
    // of these texts is not counted. Other lines are dropped.
    if (l == "Video Began Stop All Sounds") out.push_back("VIDEO_BEGAN");
    else if (l == "Video End Resume All Sounds") out.push_back("VIDEO_END");
    else if (l == "RewardEvent") out.push_back("RewardEvent");
  }
  return out;
}

TEST(ServicesAds, AdapterCallbacksReachTheMediationInOrder) {
  struct Case {
    const char* name;
    // Either raises an adapter's callback by hand or shows a house card and ends it; the expected
    // calls cover both ways in.
    std::function<void(World&)> play;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"AppLovin text with both words counts as the reward",
       [](World& w) { w.ads->Applovin->onAppLovinEventReceived("VIDEOBEGAN REWARDAPPROVEDINFO"); },
       {"RewardEvent"}},
      {"AppLovin video began", [](World& w) { w.ads->Applovin->onAppLovinEventReceived("VIDEOBEGAN"); }, {"VIDEO_BEGAN"}},
      {"AppLovin video stopped", [](World& w) { w.ads->Applovin->onAppLovinEventReceived("VIDEOSTOPPED"); }, {"VIDEO_END"}},
      {"AppLovin other text", [](World& w) { w.ads->Applovin->onAppLovinEventReceived("LOADEDINTER"); }, {}},
      {"Chartboost completed then closed",
       [](World& w) {
         ChartboostClient& cb = *w.E().Adverts().Find<ChartboostClient>();
         // Raised by hand, without a card, so no VIDEO_BEGAN comes first. The house video in the
         // next case gives the same four calls after its VIDEO_BEGAN.
         cb.didCompleteRewardedVideo.Raise("Default", 1);
         cb.didCloseRewardedVideo.Raise("Default");
       },
       {"RewardEvent", "VIDEO_END", "RewardEvent", "VIDEO_END"}},
      {"Chartboost house video watched to the end",
       [](World& w) {
         w.ads->CB->ShowRewarded();
         w.House().EndCard(End::Finished);
       },
       {"VIDEO_BEGAN", "RewardEvent", "VIDEO_END", "RewardEvent", "VIDEO_END"}},
      {"Plaza finished",
       [](World& w) {
         w.ads->PlazaAds->ShowRewarded();
         // A finished Plaza video reports the reward and no VIDEO_END; the skipped one below gives
         // VIDEO_END and no reward.
         w.House().EndCard(End::Finished);
       },
       {"VIDEO_BEGAN", "RewardEvent", "RewardEvent"}},
      {"Plaza skipped",
       [](World& w) {
         w.ads->PlazaAds->ShowRewarded();
         w.House().EndCard(End::Skipped);
       },
       {"VIDEO_BEGAN", "VIDEO_END"}},
      {"AppLovin house video closed early",
       [](World& w) {
         w.ads->Applovin->ShowRewarded();
         w.House().EndCard(End::Skipped);
       },
       {"VIDEO_BEGAN", "VIDEO_END"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    World w(Player());
    SetFills(w, Fill::Ready, Fill::Ready, Fill::Ready, Fill::Ready);
    // The mediation writes its RewardEvent line for Coins alone; with None the first of the two
    // reward lines would be absent from the expected calls.
    w.ads->RewardedCondition = Ads_Controller::Rewarded::Coins;
    size_t from = log.lines.size();
    c.play(w);
    EXPECT_EQ(Calls(log, from), c.calls) << log.All();
  }
}

TEST(ServicesAds, ChartboostHandlersAreSubscribedOnceAcrossDisableAndEnable) {
  LogCapture log;
  World w(Player());
  ChartboostClient& cb = *w.E().Adverts().Find<ChartboostClient>();
  // Reads the live counts at each call, so the same lambda serves before and after a switch.
  auto counts = [&] {
    return std::vector<size_t>{cb.didCompleteRewardedVideo.Count(), cb.didCloseInterstitial.Count(),
                               cb.didCloseRewardedVideo.Count(), cb.didDismissInterstitial.Count(),
                               cb.willDisplayVideo.Count()};
  };
  // Round brackets matter: (5, 1) is five ones, one for each event counted, while {5, 1} would be
  // a list of two numbers.
  EXPECT_EQ(counts(), std::vector<size_t>(5, 1));
  w.ads->CB->SetEnabled(false);
  EXPECT_EQ(counts(), std::vector<size_t>(5, 0));
  // Ends enabled after two more rounds. A handler left behind by a disable would push a count
  // above 1, and one event would then be handled more than once.
  w.ads->CB->SetEnabled(true);
  w.ads->CB->SetEnabled(false);
  w.ads->CB->SetEnabled(true);
  EXPECT_EQ(counts(), std::vector<size_t>(5, 1));
}

TEST(ServicesAds, MenuInterstitialWaitsOutLevelsAndTheRateDialog) {
  LogCapture log;
  World w(Player());
  w.House().SetFill("Admob", Fill::Ready);
  // Loaded by hand, so that from here on a missing card is due to the waiting rules and not to an
  // advert that has yet to load.
  w.admob->interstitial->LoadAd(AdRequest{});
  ASSERT_TRUE(w.admob->interstitial->IsLoaded());
  // In a level: nothing shows, however long.
  w.gc->BtnStartLevel(3, false);
  // Fifteen seconds at 60 frames each, well over the 10.3 s of menu time a card needs. The
  // showWait check below confirms that time in a level does not count towards it.
  w.Step(60 * 15);
  EXPECT_EQ(w.menu->selectedMenu, MenuState::IN_GAME);
  EXPECT_EQ(w.House().CurrentCard(), nullptr);
  EXPECT_LT(w.admob->showWait, -9.0f);
  // The rate dialog showing in a menu holds it too.
  w.menu->ChangeMenu(static_cast<int>(MenuState::MAIN));
  w.gc->rateDialog->SetActive(true);
  w.Step(60 * 15);
  EXPECT_EQ(w.House().CurrentCard(), nullptr);
  w.gc->rateDialog->SetActive(false);
  // Eleven seconds is past the 10.3 s, so the wait is over and what still holds the card back is
  // that the player has not changed screens.
  w.Step(60 * 11);
  EXPECT_EQ(w.House().CurrentCard(), nullptr) << "a menu in use is no moment for a card";
  // Some 10.3 s of menu time after it loaded, the next screen the player reaches shows it.
  w.menu->ChangeMenu(static_cast<int>(MenuState::LEVEL_SELECTION));
  w.Step(30);
  const HouseAdNetwork::Card* card = w.House().CurrentCard();
  ASSERT_TRUE(card) << "shown on the screen just reached";
  EXPECT_EQ(card->network, "Admob");
  EXPECT_EQ(card->kind, HouseAdNetwork::Kind::Interstitial);
}

TEST(ServicesAds, MenuInterstitialLoadWaitsForTheFirstFrameOutsideALevel) {
  LogCapture log;
  World w(Player());
  // Shortened so that the five seconds played in the level exceed it: the request is overdue by
  // then, and the level is what holds it back.
  w.admob->maxAdRequestTime = 2;
  w.gc->BtnStartLevel(3, false);
  w.House().SetFill("Admob", Fill::Ready);
  w.Step(60 * 5);
  EXPECT_FALSE(w.admob->interstitial->IsLoaded()) << "no load requested during the level";
  // The timer runs on during the level, which is why two frames in the menu are enough for the
  // load below.
  EXPECT_GT(w.admob->adRequestTimer, 4.0f);
  w.menu->ChangeMenu(static_cast<int>(MenuState::MAIN));
  w.Step(2);
  EXPECT_TRUE(w.admob->interstitial->IsLoaded());
  EXPECT_NE(w.admob->logMsg.find("HandleAdLoaded event received"), std::string::npos);
}

}  // namespace

namespace {

TEST(ServicesAds, TipCardsSwitchedOffStopInterstitialsButNotRewardedVideos) {
  LogCapture log;
  World w(Player());
  SetFills(w, Fill::Ready, Fill::Ready, Fill::Ready, Fill::Ready);
  SceneObject* tips = w.E().FindByName("BtnTipCards");
  ASSERT_TRUE(tips);
  // Child 0 shows while tip cards are on and child 1 while they are off; a press must swap the
  // two, so that exactly one is visible.
  EXPECT_TRUE(tips->Child(0)->ActiveSelf());
  EXPECT_FALSE(tips->Child(1)->ActiveSelf());
  w.Press(tips);
  EXPECT_EQ(w.Prefs().GetInt("tipCardsOff"), 1);
  EXPECT_FALSE(tips->Child(0)->ActiveSelf());
  EXPECT_TRUE(tips->Child(1)->ActiveSelf());
  EXPECT_FALSE(w.ads->Has_Interstitial()) << "loaded ones read as not there";
  EXPECT_TRUE(w.ads->Has_Rewarded());
  w.Press(tips);
  EXPECT_EQ(w.Prefs().GetInt("tipCardsOff"), 0);
  // True again with no new fills set and no frames stepped here: the switch hides loaded
  // interstitials from the check and does not discard them.
  EXPECT_TRUE(w.ads->Has_Interstitial());
}

}  // namespace
