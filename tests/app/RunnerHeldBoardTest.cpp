// A timed level through the scripted runner while something holds the board's taps: a feature
// tutorial card, the bulb's explanation, or a rewarded video the player asked for from the skip
// dialog. Level 9 gives 30 seconds; none of them may spend that time.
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

constexpr int kTimedLevel = 9;

class RunnerHeldBoard : public ::testing::Test {
 protected:
  // A first run stores a player past the guided tutorial and whatever `prefs` add; the second,
  // the one played, reads it.
  void Start(const std::vector<std::string>& prefs) {
    game_.emplace(data_->Path(), home_ / "xdg", io_ / "err1", 5);
    std::vector<std::string> lines = {"frames 5", "pref M_Tutorial_Key 1", "pref First_Time_Tutorial_Complete_Key 1",
                                      "pref FileCheckKey 1"};
    lines.insert(lines.end(), prefs.begin(), prefs.end());
    lines.push_back("quit");
    for (const auto& line : lines) ASSERT_TRUE(G().Send(line));
    ASSERT_EQ(G().Finish(), 0) << G().ErrTail();
    game_.emplace(data_->Path(), home_ / "xdg", io_ / "err", 5);
    ASSERT_TRUE(G().Started());
    auto menu = G().FramesUntil(10, 400, [](const json& j) { return j["menu"] == "MAIN"; });
    ASSERT_TRUE(menu && (*menu)["menu"] == "MAIN") << G().ErrTail();
    ASSERT_TRUE(G().CloseCalendar()) << G().ErrTail();
  }

  // Starts the timed level and shuffles it open for play.
  json OpenTimedLevel() {
    EXPECT_TRUE(G().Send("call GameController.BtnStartLevel " + std::to_string(kTimedLevel) + " 0"));
    auto d = G().FramesUntil(5, 900, [](const json& j) { return Shown(j, "touchOverlay"); });
    EXPECT_TRUE(d && Shown(*d, "touchOverlay")) << "board never built\n" << G().ErrTail();
    EXPECT_TRUE(G().Send("press InitializeLevel.Shuffle"));
    d = G().FramesUntil(5, 1800, [](const json& j) { return j["isReady"].get<bool>(); });
    EXPECT_TRUE(d && (*d)["isReady"].get<bool>()) << G().ErrTail();
    EXPECT_EQ((*d)["levelType"], "TIME");
    return d ? *d : json::object();
  }

  // Seconds of the level's clock spent over `seconds` of game time.
  double ClockSpentOver(double seconds) {
    auto before = G().Dump();
    EXPECT_TRUE(G().Send("wait " + std::to_string(seconds)));
    auto after = G().Dump();
    if (!before || !after) return -1;
    EXPECT_EQ((*after)["menu"], "IN_GAME");
    return (*before)["levelTime"].get<double>() - (*after)["levelTime"].get<double>();
  }

  PipedGame& G() { return *game_; }
  std::optional<TempDir> data_{std::in_place};
  TempDir home_, io_;
  std::optional<PipedGame> game_;
};

// Each holder of the board's taps, the layer that shows it, and the button that lets go.
struct Holder {
  const char* name;
  std::vector<std::string> prefs;
  const char* shownLayer;
  const char* release;     // the press that lets the board go
};

TEST_F(RunnerHeldBoard, TheClockWaitsWhileACardOrTheBulbHoldsTheTilesAndRunsOnceLetGo) {
  const Holder holders[] = {
      {"portal card", {"pref bulbtutorial_Key 1", "pref t_stone 1"}, "portalTutorial", "press Tutorials.EndPortalTutorial"},
      {"bulb explanation", {"pref bulbtutorial_Key 0", "pref t_portal 1", "pref t_stone 1"}, "bulbTutorialLine",
       "press InitializeLevel.HideTiles"},
  };
  for (const Holder& h : holders) {
    SCOPED_TRACE(h.name);
    data_.emplace();
    Start(h.prefs);
    json open = OpenTimedLevel();
    EXPECT_TRUE(Shown(open, h.shownLayer)) << open["shown"];
    EXPECT_EQ(ClockSpentOver(3), 0.0);
    ASSERT_TRUE(G().Send(h.release)) << G().ErrTail();
    EXPECT_GT(ClockSpentOver(1), 0.9);
    ASSERT_TRUE(G().Send("quit"));
    EXPECT_EQ(G().Finish(), 0) << G().ErrTail();
  }
}

// The skip dialog's "not enough coins" offer plays its video over the level at once, the clock
// stopped, and pays when it ends; the level goes on where it was.
TEST_F(RunnerHeldBoard, TheSkipDialogsVideoShowsOverTheLevelWithTheClockStopped) {
  Start({"pref bulbtutorial_Key 1", "pref t_portal 1", "pref t_stone 1"});
  ASSERT_TRUE(G().Send("ads Plaza ready"));
  OpenTimedLevel();
  for (const char* line : {"press GameController.BtnSkip", "frames 30", "press GameController.BtnUnlockLevel", "frames 10",
                           "press GameController.BtnWatchVideo"})
    ASSERT_TRUE(G().Send(line)) << line << "\n" << G().ErrTail();
  auto d = G().Dump();
  ASSERT_TRUE(d);
  ASSERT_FALSE((*d)["ads"]["card"].is_null()) << G().ErrTail();
  EXPECT_EQ((*d)["ads"]["card"]["kind"], "rewarded");
  EXPECT_TRUE((*d)["ads"]["card"]["shown"].get<bool>());
  EXPECT_TRUE(Shown(*d, "houseAdCard"));
  EXPECT_EQ((*d)["menu"], "IN_GAME");
  EXPECT_LT((*d)["coins"].get<int>(), (*d)["levelCost"].get<int>());
  const int coinsBefore = (*d)["coins"].get<int>();
  EXPECT_EQ(ClockSpentOver(2), 0.0);
  ASSERT_TRUE(G().Send("advert finish"));
  d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_TRUE((*d)["ads"]["card"].is_null());
  EXPECT_GE((*d)["coins"].get<int>() - coinsBefore, 20);
  EXPECT_LE((*d)["coins"].get<int>() - coinsBefore, 39);
  EXPECT_TRUE((*d)["isReady"].get<bool>());
  EXPECT_GT(ClockSpentOver(1), 0.9);
}

}  // namespace
