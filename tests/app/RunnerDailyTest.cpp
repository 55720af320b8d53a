// The daily board through the real binary: the main menu's Daily button opens the day's stored
// board with its par, solves build the streak day by day, and a board killed mid-play comes back
// on its own day only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "PipedGame.h"
#include "RunnerPlayers.h"
#include "board/logic/DailyBoardPlan.h"
#include "boardlogic/DailyBoards.h"
#include "platform/DeviceClock.h"
#include "platform/StoreTestSupport.h"

namespace {

using nlohmann::json;
using runner_test::PipedGame;
using runner_test::Shown;

const std::vector<std::string> kPlayer = {"pref M_Tutorial_Key 1", "pref First_Time_Tutorial_Complete_Key 1",
                                          "pref M_Tutorial_Lvl_Key 3", "pref bulbtutorial_Key 1", "pref rated 1"};

// Noon of the day, in the clock's seconds since 2017 (the runs keep local time at UTC).
int64_t Noon(int year, int month, int day) {
  return boardlogic::DayNumber({year, month, day}) * 86400 + 43200 - DeviceClock::kEpoch2017;
}

bool AnyTileMoving(const json& d) {
  for (const auto& t : d["tiles"])
    if (t["isMoving"].get<bool>()) return true;
  return false;
}

bool Near(const json& a, const json& b) {
  return std::abs(a[0].get<double>() - b[0].get<double>()) < 0.01 && std::abs(a[1].get<double>() - b[1].get<double>()) < 0.01;
}

// The board as the solvers number it: the tiles' homes by label, the empty cell's home last (the
// last cell built), and on each the tile going there, -1 for none.
std::vector<int> Arrangement(const json& d) {
  std::vector<json> cells;
  for (const auto& t : d["tiles"]) cells.push_back(t["initPos"]);
  if (!d["bgTiles"].empty()) cells.push_back(d["bgTiles"].back()["pos"]);
  std::vector<int> at;
  for (const json& c : cells) {
    int on = -1;
    for (size_t k = 0; k < d["tiles"].size(); ++k)
      if (Near(d["tiles"][k]["targetPos"], c)) on = static_cast<int>(k);
    at.push_back(on);
  }
  return at;
}

class RunnerDaily : public ::testing::Test {
 protected:
  void SetUp() override { setenv("TZ", "UTC", 1); }
  void Boot(int64_t clock, int seed = 5, const std::vector<std::string>& prefs = kPlayer) {
    game_.emplace(data_.Path(), home_ / "xdg", io_ / ("err" + std::to_string(++runs_)), seed, TESSARO_BINARY);
    std::vector<std::string> lines{"clock " + std::to_string(clock)};
    lines.insert(lines.end(), prefs.begin(), prefs.end());
    ASSERT_TRUE(runner_test::BootToMainMenu(G(), lines));
    auto d = G().Dump();
    ASSERT_TRUE(d);
    if (Shown(*d, "dailyGifts")) ASSERT_TRUE(G().CloseCalendar());
  }
  PipedGame& G() { return *game_; }
  json WaitFor(const std::string& what, int maxFrames, const std::function<bool(const json&)>& done) {
    auto d = G().FramesUntil(5, maxFrames, done);
    EXPECT_TRUE(d && done(*d)) << "never " << what << "\n" << G().ErrTail();
    return d ? *d : json::object();
  }
  // Presses the main menu's Daily button; the board is built and waits, unplayable, for its par
  // with a progress line; the runner's `search` brings the par and the board opens with it.
  json OpenDaily(size_t cells) {
    EXPECT_TRUE(G().Send("press DailyBoard.BtnPlayDaily"));
    json waiting = WaitFor("built", 900, [cells](const json& j) { return j["bgTiles"].size() == cells; });
    EXPECT_EQ(waiting["texts"]["dailyProgress"], "Finding the par...");
    EXPECT_FALSE(waiting["isReady"].get<bool>()) << "the board opened before its par was known";
    EXPECT_EQ(waiting["texts"]["parText"], "");
    EXPECT_TRUE(G().Send("search"));
    json open = WaitFor("opened", 120, [](const json& j) { return j["isReady"].get<bool>() && !AnyTileMoving(j); });
    EXPECT_EQ(open["texts"]["dailyProgress"], "");
    EXPECT_FALSE(Shown(open, "hammerWidget"));
    EXPECT_FALSE(Shown(open, "portalWidget"));
    return open;
  }
  std::vector<std::string> SolveTaps() {
    auto s = G().Solve();
    EXPECT_TRUE(s && (*s)["taps"].is_array()) << G().ErrTail();
    std::vector<std::string> taps;
    if (s && (*s)["taps"].is_array())
      for (const auto& t : (*s)["taps"]) taps.push_back(t.get<std::string>());
    return taps;
  }
  json Tap(const std::string& label) {
    EXPECT_TRUE(G().Send("tap-tile " + label));
    return WaitFor("slid", 300, [](const json& j) { return !AnyTileMoving(j); });
  }
  json SolveToResult() {
    for (const std::string& t : SolveTaps()) Tap(t);
    return WaitFor("the result card", 600, [](const json& j) { return Shown(j, "dailyResult"); });
  }
  TempDir data_, home_, io_;
  int runs_ = 0;
  std::optional<PipedGame> game_;
};

TEST_F(RunnerDaily, FromAFreshFolderTheDaysBoardsBuildAStreakAndAMissedDayEndsIt) {
  const auto stored = StoredDailyBoards();
  ASSERT_GE(stored.size(), 2u);
  struct Day {
    const StoredDailyBoard& board;
    int streakBefore;
  } days[] = {{stored[0], 0}, {stored[1], 1}};
  int run = 0;
  for (const Day& day : days) {
    SCOPED_TRACE(day.board.date);
    // A new player, before any tutorial, who has used the bulb once (its pointer holds taps).
    Boot(Noon(day.board.year, day.board.month, day.board.day), ++run, {"pref bulbtutorial_Key 1"});
    auto menu = G().Dump();
    ASSERT_TRUE(menu);
    EXPECT_EQ((*menu)["texts"]["dailyButton"], "Daily " + day.board.date);
    EXPECT_EQ((*menu)["daily"]["streak"], day.streakBefore);
    EXPECT_EQ((*menu)["daily"]["solvedToday"], false);
    json open = OpenDaily(static_cast<size_t>(day.board.totalTiles));
    EXPECT_EQ(open["texts"]["levelTitle"], "Daily " + day.board.date);
    EXPECT_EQ(Arrangement(open), day.board.at);
    EXPECT_EQ(open["daily"]["par"], day.board.minimum);
    EXPECT_EQ(open["texts"]["parText"], "Par " + std::to_string(day.board.minimum));
    const int coins = open["coins"];
    json result = SolveToResult();
    EXPECT_EQ(result["texts"]["dailyMoves"],
              std::to_string(day.board.minimum) + " moves, par " + std::to_string(day.board.minimum));
    EXPECT_EQ(result["texts"]["dailyStreak"], "Streak " + std::to_string(day.streakBefore + 1));
    EXPECT_EQ(result["daily"]["stars"], 3);
    EXPECT_EQ(result["daily"]["best"], day.board.minimum);
    EXPECT_EQ(result["daily"]["solvedToday"], true);
    EXPECT_EQ(result["daily"]["streak"], day.streakBefore + 1);
    EXPECT_EQ(result["daily"]["longestStreak"], day.streakBefore + 1);
    // The day's board is no level: it pays nothing and unlocks nothing.
    EXPECT_EQ(result["coins"], coins);
    EXPECT_EQ(result["prefs"].value("unlockedLevel", 1), 1);
    EXPECT_TRUE(G().Send("press DailyBoard.BtnDailyMenu"));
    json back = WaitFor("the main menu", 120, [](const json& j) { return j["menu"] == "MAIN"; });
    EXPECT_EQ(back["daily"]["stars"], 3);
    EXPECT_EQ(G().Finish(), 0);
  }
  // Two days after the second: the day between was missed.
  const boardlogic::CivilDate later =
      boardlogic::DateOfDay(boardlogic::DayNumber({stored[1].year, stored[1].month, stored[1].day}) + 2);
  Boot(Noon(later.year, later.month, later.day), ++run, {});
  auto d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_EQ((*d)["daily"]["streak"], 0);
  EXPECT_EQ((*d)["daily"]["longestStreak"], 2);
  EXPECT_EQ((*d)["daily"]["solvedToday"], false);
  EXPECT_TRUE(G().Send("press DailyBoard.BtnDailyCalendar"));
  d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_TRUE(Shown(*d, "dailyCalendar"));
  EXPECT_EQ((*d)["texts"]["dailyLongest"], "Longest streak 2");
  EXPECT_EQ(G().Finish(), 0);
}

TEST_F(RunnerDaily, TheBoardOfADayIsTheSameWhateverTheSeed) {
  const StoredDailyBoard board = StoredDailyBoards().back();
  for (int seed : {1, 977}) {
    SCOPED_TRACE(seed);
    Boot(Noon(board.year, board.month, board.day), seed);
    json open = OpenDaily(static_cast<size_t>(board.totalTiles));
    EXPECT_EQ(Arrangement(open), board.at);
    EXPECT_EQ(open["par"], board.minimum);
    EXPECT_EQ(G().Finish(), 0);
  }
}

TEST_F(RunnerDaily, ABoardKilledMidPlayComesBackOnItsDayOnly) {
  const auto stored = StoredDailyBoards();
  const StoredDailyBoard& today = stored[1];
  Boot(Noon(today.year, today.month, today.day));
  OpenDaily(static_cast<size_t>(today.totalTiles));
  const std::vector<std::string> taps = SolveTaps();
  ASSERT_GT(taps.size(), 3u);
  json left;
  for (size_t i = 0; i < 3; ++i) left = Tap(taps[i]);
  ASSERT_EQ(left["MoveCount"], 3);
  G().Kill();
  G().Finish();

  // The same day: the board as it was left, its moves, and the day's par.
  Boot(Noon(today.year, today.month, today.day) + 3600);
  json back = OpenDaily(static_cast<size_t>(today.totalTiles));
  EXPECT_EQ(Arrangement(back), Arrangement(left));
  EXPECT_EQ(back["MoveCount"], 3);
  EXPECT_EQ(back["daily"]["par"], today.minimum);
  json result = SolveToResult();
  EXPECT_EQ(result["daily"]["best"], static_cast<int>(taps.size()));
  EXPECT_EQ(result["daily"]["streak"], 1);
  // The back key leaves the board; the card goes with it.
  EXPECT_TRUE(G().Send("key back"));
  json left2 = WaitFor("left", 120, [](const json& j) { return j["menu"] != "IN_GAME"; });
  EXPECT_FALSE(Shown(left2, "dailyResult"));
  EXPECT_EQ(G().Finish(), 0);

  // Left again mid-play, then the clock reads the next day: that day's own board, afresh.
  const StoredDailyBoard& before = stored[0];
  Boot(Noon(before.year, before.month, before.day));
  OpenDaily(static_cast<size_t>(before.totalTiles));
  Tap(SolveTaps().front());
  G().Kill();
  G().Finish();
  Boot(Noon(today.year, today.month, today.day));
  json fresh = OpenDaily(static_cast<size_t>(today.totalTiles));
  EXPECT_EQ(Arrangement(fresh), today.at);
  EXPECT_EQ(fresh["MoveCount"], 0);
  EXPECT_EQ(G().Finish(), 0);
}

}  // namespace
