// Adverts through the scripted runner: nine levels solved with the house networks filling at
// once show a tip card after every third, on the networks the rotation names, and a rewarded
// video watched to its end reports its reward.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "PipedGame.h"
#include "platform/StoreTestSupport.h"

namespace {

using nlohmann::json;
using runner_test::PipedGame;
using runner_test::Shown;

bool AnyTileMoving(const json& d) {
  for (const auto& t : d["tiles"])
    if (t["isMoving"].get<bool>()) return true;
  return false;
}

class RunnerAds : public ::testing::Test {
 protected:
  void SetUp() override {
    // A first run stores a player past the tutorials; the second, the one played, reads it.
    game_.emplace(data_.Path(), home_ / "xdg", io_ / "err1", 5);
    for (const char* line : {"frames 5", "pref M_Tutorial_Key 1", "pref First_Time_Tutorial_Complete_Key 1",
                             "pref bulbtutorial_Key 1", "pref FileCheckKey 1", "pref t_portal 1", "pref t_stone 1", "quit"})
      ASSERT_TRUE(G().Send(line));
    ASSERT_EQ(G().Finish(), 0) << G().ErrTail();
    game_.emplace(data_.Path(), home_ / "xdg", io_ / "err", 5);
  }

  PipedGame& G() { return *game_; }

  // Starts `level`, shuffles it, solves it by the solver's taps and waits for the end screen.
  json PlayLevel(int level) {
    EXPECT_TRUE(G().Send("call GameController.BtnStartLevel " + std::to_string(level) + " 0"));
    auto d = G().FramesUntil(5, 900, [](const json& j) { return Shown(j, "touchOverlay"); });
    EXPECT_TRUE(d && Shown(*d, "touchOverlay")) << "board never built\n" << G().ErrTail();
    EXPECT_TRUE(G().Send("press InitializeLevel.Shuffle"));
    d = G().FramesUntil(5, 1800, [](const json& j) { return j["isReady"].get<bool>(); });
    EXPECT_TRUE(d && (*d)["isReady"].get<bool>()) << G().ErrTail();
    auto solve = G().Solve();
    EXPECT_TRUE(solve && (*solve)["taps"].is_array());
    if (!solve || !(*solve)["taps"].is_array()) return json::object();
    for (const auto& label : (*solve)["taps"]) {
      EXPECT_TRUE(G().Send("tap-tile " + label.get<std::string>()));
      // While a level is played no card shows.
      d = G().FramesUntil(2, 240, [](const json& j) { return !AnyTileMoving(j); });
      EXPECT_TRUE(d && (*d)["ads"]["card"].is_null() || (d && !(*d)["ads"]["card"]["shown"].get<bool>()));
    }
    d = G().FramesUntil(10, 400, [](const json& j) { return j["menu"] == "LEVEL_COMPLETE"; });
    EXPECT_TRUE(d && (*d)["menu"] == "LEVEL_COMPLETE") << G().ErrTail();
    return d ? *d : json::object();
  }

  TempDir data_, home_, io_;
  std::optional<PipedGame> game_;
};

TEST_F(RunnerAds, NineLevelsShowThreeTipCardsInTurnAndAWatchedVideoReportsItsReward) {
  ASSERT_TRUE(G().Started());
  auto menu = G().FramesUntil(10, 400, [](const json& j) { return j["menu"] == "MAIN"; });
  ASSERT_TRUE(menu && (*menu)["menu"] == "MAIN") << G().ErrTail();
  ASSERT_TRUE(G().CloseCalendar()) << G().ErrTail();
  // AdMob stays empty so that its own menu cards keep out of the count.
  for (const char* line : {"ads Applovin ready", "ads CB ready", "ads Plaza ready", "ads Admob empty"})
    ASSERT_TRUE(G().Send(line));
  const char* rotation[] = {"Applovin", "CB", "Plaza"};
  const char* showLine[] = {"NetworkList.Applovin", " CB.ShowInterstitial();", " PlazaAds.ShowInterstitial();"};
  std::vector<std::string> cards;
  for (int level = 1; level <= 9; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    json done = PlayLevel(level);
    ASSERT_EQ(done["menu"], "LEVEL_COMPLETE");
    const json& card = done["ads"]["card"];
    if (level % 3 != 0) {
      EXPECT_TRUE(card.is_null()) << card.dump();
      continue;
    }
    const int n = level / 3;
    ASSERT_FALSE(card.is_null()) << "no tip card after level " << level;
    EXPECT_EQ(card["kind"], "interstitial");
    EXPECT_TRUE(card["shown"].get<bool>());
    cards.push_back(card["network"].get<std::string>());
    EXPECT_EQ(done["ads"]["CurrentInterstitialIndex"], n % 4);
    EXPECT_NE(std::find(G().Log().begin(), G().Log().end(), showLine[n - 1]), G().Log().end());
    // Closable only after two seconds.
    ASSERT_TRUE(G().Send("wait 2.1"));
    ASSERT_TRUE(G().Send("advert close"));
    auto after = G().Dump();
    ASSERT_TRUE(after) << G().ErrTail();
    EXPECT_TRUE((*after)["ads"]["card"].is_null());
  }
  EXPECT_EQ(cards, (std::vector<std::string>{rotation[0], rotation[1], rotation[2]}));

  // A rewarded video through the mediation, watched to the end of its countdown.
  ASSERT_TRUE(G().Send("call Ads_Controller.Has_Rewarded"));
  ASSERT_TRUE(G().Send("call Ads_Controller.Show_Rewarded 1"));
  auto d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_EQ((*d)["ads"]["card"]["kind"], "rewarded");
  EXPECT_EQ((*d)["ads"]["card"]["network"], "Applovin");
  EXPECT_EQ((*d)["ads"]["RewardedCondition"], "Coins");
  ASSERT_TRUE(G().Send("wait 5.1"));
  d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_TRUE((*d)["ads"]["card"].is_null());
  EXPECT_EQ((*d)["ads"]["RewardedCondition"], "None");
  EXPECT_EQ((*d)["ads"]["CurrentRewardedIndex"], 1);
  for (const char* line : {"VIDEOBEGAN()", "VIDEOSTOPPED()", "RewardEvent", "REWARDAPPROVEDINFO"})
    EXPECT_NE(std::find(G().Log().begin(), G().Log().end(), line), G().Log().end()) << line;

  // The free-coins popup: a video watched to its end pays 300 coins.
  const int coins = (*d)["coins"].get<int>();
  ASSERT_TRUE(G().Send("call GameController.BtnWatchAnAd"));
  ASSERT_TRUE(G().Send("wait 0.6"));
  ASSERT_TRUE(G().Send("press GameController.WatchAdConfirm"));
  d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_EQ((*d)["ads"]["card"]["kind"], "rewarded");
  ASSERT_TRUE(G().Send("wait 5.1"));
  d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_TRUE((*d)["ads"]["card"].is_null());
  EXPECT_EQ((*d)["coins"], coins + 300);
  ASSERT_TRUE(G().Send("quit"));
  EXPECT_EQ(G().Finish(), 0) << G().ErrTail();
}

// The networks' callbacks that carry a text reach the adapters through `call`, as each client
// would fire them.
TEST_F(RunnerAds, CallbacksWithTextsReachTheAdapters) {
  ASSERT_TRUE(G().Started());
  auto menu = G().FramesUntil(10, 400, [](const json& j) { return j["menu"] == "MAIN"; });
  ASSERT_TRUE(menu) << G().ErrTail();
  const struct {
    const char* call;
    std::vector<std::string> logged, notLogged;
  } cases[] = {
      // A text naming both counts only as the reward.
      {"Applovin_Controller.onAppLovinEventReceived VIDEOBEGAN,REWARDAPPROVEDINFO",
       {"onAppLovinEventReceived()", "REWARDAPPROVEDINFO"},
       {"VIDEOBEGAN()"}},
      {"Applovin_Controller.onAppLovinEventReceived VIDEOSTOPPED", {"VIDEOSTOPPED()"}, {"REWARDAPPROVEDINFO"}},
      {"CB_Controller.didCompleteRewardedVideo Default 10", {"didCompleteRewardedVideo() :Default", "RewardEvent"}, {}},
      {"CB_Controller.Chartboost_didCloseRewardedVideo Default", {"Chartboost_didCloseRewardedVideo() :Default"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    const size_t before = G().Log().size();
    ASSERT_TRUE(G().Send(std::string("call ") + c.call));
    ASSERT_TRUE(G().Dump()) << G().ErrTail();
    std::vector<std::string> fresh(G().Log().begin() + static_cast<long>(before), G().Log().end());
    for (const std::string& line : c.logged) EXPECT_NE(std::find(fresh.begin(), fresh.end(), line), fresh.end()) << line;
    for (const std::string& line : c.notLogged) EXPECT_EQ(std::find(fresh.begin(), fresh.end(), line), fresh.end()) << line;
  }
  ASSERT_TRUE(G().Send("quit"));
  EXPECT_EQ(G().Finish(), 0) << G().ErrTail();
}

}  // namespace
