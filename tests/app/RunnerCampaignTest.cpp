// A new player's campaign through the scripted runner: both tutorial levels and levels 1 to 10
// solved by tapping tiles, a timed level lost and tried again, then the stored progress, the
// coins and the records file, also as a second run of the game finds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/logic/LevelCatalogue.h"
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

std::string Rec(int level, int moves) {
  return R"({"level":)" + std::to_string(level) + R"(,"_attributes":[{"Key":"Moves","Value":")" + std::to_string(moves) +
         R"("}]})";
}

class RunnerCampaign : public ::testing::Test {
 protected:
  static constexpr int kSeed = 11;
  void SetUp() override { game_.emplace(data_.Path(), home_ / "xdg", io_ / "err", kSeed); }

  PipedGame& G() { return *game_; }
  std::string Records() const { return ReadBytes(data_ / "LevelSaves/levelData.json"); }

  // Waits for the built board, taps the overlay that shuffles it and waits for the hand-over.
  // The first ordinary board waits until the player has tried the bulb: look, and come back.
  json ShuffleAndTakeOver() {
    auto d = G().FramesUntil(5, 900, [](const json& j) { return Shown(j, "touchOverlay"); });
    EXPECT_TRUE(d && Shown(*d, "touchOverlay")) << "board never built\n" << G().ErrTail();
    EXPECT_TRUE(G().Send("press InitializeLevel.Shuffle"));
    d = G().FramesUntil(5, 1800, [](const json& j) { return j["isReady"].get<bool>(); });
    EXPECT_TRUE(d && (*d)["isReady"].get<bool>()) << "shuffle never handed over\n" << G().ErrTail();
    if (!d) return json::object();
    const auto& prefs = (*d)["prefs"];
    bool tutorial = prefs.value("M_Tutorial_Key", 0) == 0;
    if (!tutorial && prefs.value("bulbtutorial_Key", 0) == 0) {
      EXPECT_TRUE(G().Send("press InitializeLevel.HideTiles"));
      EXPECT_TRUE(G().Send("press InitializeLevel.ShowTiles"));
      d = G().Dump();
      EXPECT_TRUE(d && (*d)["prefs"].value("bulbtutorial_Key", 0) == 1);
    }
    // The power-ups' explanations, each met once: read and closed, as a player does.
    for (const auto& [panel, close] : {std::pair{"portalTutorial", "Tutorials.EndPortalTutorial"},
                                       std::pair{"stoneTutorial", "Tutorials.StoneTutorialEnd"}}) {
      if (d && Shown(*d, panel)) {
        ++tutorialsMet_;
        EXPECT_TRUE(G().Send(std::string("press ") + close));
        d = G().Dump();
      }
    }
    return d ? *d : json::object();
  }

  // The game's own solver, through the runner: the labels of the tiles to tap, fewest slides
  // first; nullopt when it finds none.
  std::optional<std::vector<std::string>> SolveTaps() {
    auto j = G().Solve();
    if (!j || (*j)["taps"].is_null()) return std::nullopt;
    return (*j)["taps"].get<std::vector<std::string>>();
  }

  // Taps the solver's tiles one slide at a time; returns the number of taps, or -1.
  int SolveByTapping(const json& board) {
    auto taps = SolveTaps();
    EXPECT_TRUE(taps.has_value()) << "no solution found for " << board["tiles"].dump();
    if (!taps) return -1;
    EXPECT_FALSE(taps->empty()) << "the shuffle handed over a solved board";
    for (const std::string& label : *taps) {
      EXPECT_TRUE(G().Send("tap-tile " + label));
      auto d = G().FramesUntil(2, 240, [](const json& j) { return !AnyTileMoving(j); });
      EXPECT_TRUE(d && !AnyTileMoving(*d)) << "tile " << label << " never arrived\n" << G().ErrTail();
      if (!d) return -1;
    }
    return static_cast<int>(taps->size());
  }

  json WaitForMenu(const std::string& menu, int maxFrames) {
    auto d = G().FramesUntil(10, maxFrames, [&](const json& j) { return j["menu"] == menu; });
    EXPECT_TRUE(d && (*d)["menu"] == menu) << "never reached " << menu << "\n" << G().ErrTail();
    return d ? *d : json::object();
  }

  int tutorialsMet_ = 0;  // feature explanation panels closed
  TempDir data_, home_, io_;
  std::optional<PipedGame> game_;
};

TEST_F(RunnerCampaign, ANewPlayerThroughTheTutorialAndTenLevelsWithALostTimedLevelTriedAgain) {
  ASSERT_TRUE(G().Started());
  auto d = G().FramesUntil(10, 400, [](const json& j) { return j["menu"] == "MAIN"; });
  ASSERT_TRUE(d && (*d)["menu"] == "MAIN") << G().ErrTail();
  ASSERT_EQ((*d)["coins"], 100);
  int expectedCoins = 100;
  // A first start opens the daily gift calendar; this player closes it without collecting.
  ASSERT_TRUE(G().CloseCalendar()) << G().ErrTail();

  // Both tutorial levels pay and unlock nothing.
  ASSERT_TRUE(G().Send("press GameController.BtnPlay"));
  for (int t = 1; t <= 2; ++t) {
    SCOPED_TRACE("tutorial level " + std::to_string(t));
    json board = ShuffleAndTakeOver();
    ASSERT_EQ(board["texts"]["levelTitle"], "Tutorial No " + std::to_string(t));
    int reward = board["rewardCoins"].get<int>();
    EXPECT_GT(reward, 0);
    expectedCoins += reward;
    ASSERT_GT(SolveByTapping(board), 0);
    json done = WaitForMenu("LEVEL_COMPLETE", 400);
    ASSERT_EQ(done["menu"], "LEVEL_COMPLETE");
    EXPECT_EQ(done["coins"], expectedCoins);
    EXPECT_EQ(done["prefs"].value("unlockedLevel", 1), 1);
    EXPECT_EQ(done["prefs"].value("LevelCountKey", 0), 0);
    EXPECT_EQ(Records(), "") << "a tutorial level writes no record";
    ASSERT_TRUE(G().Send("press GameController.BtnNextLevel"));
  }

  // Levels 1 to 10, each solved at the frontier; the first timed level is lost once first.
  const int timedToLose = 7;
  std::vector<int> bests;
  bool lost = false;
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const boardlogic::LevelEntry* entry = boardlogic::EntryForLevel(level, boardlogic::kDefaultRandomLevels);
    ASSERT_NE(entry, nullptr);
    json board = ShuffleAndTakeOver();
    ASSERT_EQ(board["texts"]["levelTitle"], "Level " + std::to_string(level));
    ASSERT_EQ(board["lastLevel"], level);
    const std::string type = board["levelType"];
    EXPECT_EQ(type, entry->levelType == LevelType::TIME    ? "TIME"
                    : entry->levelType == LevelType::MOVES ? "MOVES"
                                                           : "NONE");
    const int reward = board["rewardCoins"].get<int>();
    EXPECT_EQ(reward, boardlogic::RewardFor(*entry, entry->totalTiles));

    if (level == timedToLose && !lost) {
      // Left alone, the clock runs out: game over, and nothing stored changes.
      ASSERT_EQ(type, "TIME");
      const float limit = entry->levelTime;
      EXPECT_LE(board["levelTime"].get<float>(), limit);
      const json prefsBefore = board["prefs"];
      const std::string recordsBefore = Records();
      json over = WaitForMenu("GAME_OVER", static_cast<int>(limit * 60) + 300);
      ASSERT_EQ(over["menu"], "GAME_OVER");
      EXPECT_TRUE(Shown(over, "gameOver"));
      EXPECT_FALSE(over["isReady"].get<bool>());
      EXPECT_EQ(over["coins"], expectedCoins);
      for (const char* key : {"unlockedLevel", "LevelCountKey", "myCoins"})
        EXPECT_EQ(over["prefs"][key], prefsBefore[key]) << key;
      EXPECT_EQ(Records(), recordsBefore);
      // Taps on a lost board do nothing.
      ASSERT_TRUE(G().Send("tap-tile 1"));
      auto after = G().FramesUntil(10, 60, [](const json&) { return false; });
      ASSERT_TRUE(after) << G().ErrTail();
      EXPECT_EQ((*after)["MoveCount"], over["MoveCount"]);
      EXPECT_EQ((*after)["menu"], "GAME_OVER");
      // Try again: the same level with its full time.
      ASSERT_TRUE(G().Send("press GameController.BtnReaload"));
      auto againDump = G().Dump();
      ASSERT_TRUE(againDump) << G().ErrTail();
      json again = *againDump;
      EXPECT_EQ(again["menu"], "IN_GAME");
      EXPECT_EQ(again["lastLevel"], level);
      EXPECT_FLOAT_EQ(again["levelTime"].get<float>(), entry->levelTime);
      lost = true;
      --level;
      continue;
    }

    if (type == "MOVES") {
      EXPECT_EQ(board["allowedMoves"], entry->allowedMoves);
      auto taps = SolveTaps();
      ASSERT_TRUE(taps.has_value());
      EXPECT_LE(taps->size(), static_cast<size_t>(entry->allowedMoves));
    }
    const int taps = SolveByTapping(board);
    ASSERT_GT(taps, 0);
    json done = WaitForMenu("LEVEL_COMPLETE", 400);
    ASSERT_EQ(done["menu"], "LEVEL_COMPLETE") << "the level ended some other way";
    EXPECT_EQ(done["MoveCount"], taps);
    EXPECT_EQ(done["texts"]["MovesCountText"], "Your Moves: " + std::to_string(taps));
    expectedCoins += reward;
    EXPECT_EQ(done["coins"], expectedCoins);
    EXPECT_EQ(done["prefs"]["myCoins"], expectedCoins);
    EXPECT_EQ(done["prefs"]["unlockedLevel"], level + 1);
    EXPECT_EQ(done["prefs"]["LevelCountKey"], level);
    bests.push_back(taps);
    EXPECT_EQ(done["moves"], json(bests));
    if (type == "TIME") {
      EXPECT_GT(done["levelTime"].get<float>(), 0.0f);
    }
    if (level < 10) {
      ASSERT_TRUE(G().Send("press GameController.BtnNextLevel"));
    }
  }
  ASSERT_TRUE(lost);

  // The end as a player finds it: counted-up coins, progress and one record a level.
  std::string expectedRecords;
  for (size_t i = 0; i < bests.size(); ++i)
    expectedRecords += (i ? "\n" : "") + Rec(static_cast<int>(i) + 1, bests[i]);
  d = G().FramesUntil(30, 600, [&](const json& j) { return j["texts"]["txtCoins"] == std::to_string(expectedCoins); });
  ASSERT_TRUE(d);
  EXPECT_EQ((*d)["texts"]["txtCoins"], std::to_string(expectedCoins)) << "the counter ends on the balance";
  const json& prefs = (*d)["prefs"];
  EXPECT_EQ(prefs["unlockedLevel"], 11);
  EXPECT_EQ(prefs["LevelCountKey"], 10);
  EXPECT_EQ(prefs["myCoins"], expectedCoins);
  EXPECT_EQ(prefs["M_Tutorial_Key"], 1);
  EXPECT_EQ(prefs["First_Time_Tutorial_Complete_Key"], 1);
  EXPECT_EQ(prefs["t_portal"], 1) << "the portal panel is met from level 4 on";
  EXPECT_EQ(tutorialsMet_, 1 + prefs.value("t_stone", 0)) << "each explanation shows once";
  EXPECT_EQ(Records(), expectedRecords);
  EXPECT_EQ(std::count(G().Log().begin(), G().Log().end(), "Json loaded!!!!!"), 10) << "one append a solved level";
  ASSERT_EQ(G().Finish(), 0) << G().ErrTail();

  // A second run loads the same bests and plays on from the frontier.
  game_.emplace(data_.Path(), home_ / "xdg", io_ / "err2", kSeed);
  ASSERT_TRUE(G().Started());
  d = G().FramesUntil(10, 400, [](const json& j) { return j["menu"] == "MAIN"; });
  ASSERT_TRUE(d && (*d)["menu"] == "MAIN") << G().ErrTail();
  EXPECT_EQ((*d)["moves"], json(bests));
  EXPECT_EQ((*d)["coins"], expectedCoins);
  EXPECT_EQ((*d)["prefs"]["unlockedLevel"], 11);
  EXPECT_NE(std::find(G().Log().begin(), G().Log().end(), "Json Loaded Successfully "), G().Log().end());
  // Nothing was ever collected from the calendar, so it opens again.
  ASSERT_TRUE(G().CloseCalendar()) << G().ErrTail();
  ASSERT_TRUE(G().Send("press GameController.BtnPlay"));
  d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_EQ((*d)["menu"], "IN_GAME");
  EXPECT_EQ((*d)["lastLevel"], 11);
  EXPECT_EQ((*d)["texts"]["levelTitle"], "Level 11");
  EXPECT_EQ(Records(), expectedRecords) << "starting a level leaves the records alone";

  // The back key leaves the level for the list, and level 1 is replayed with no fewer moves
  // than its best: the reward again, both counts shown, and nothing stored.
  ASSERT_TRUE(G().Send("key back"));
  d = G().Dump();
  ASSERT_TRUE(d);
  ASSERT_EQ((*d)["menu"], "LEVEL_SELECTION");
  EXPECT_TRUE((*d)["tiles"].empty()) << "the board of level 11 is cleared";
  // Left while its board was still being built: the build stops with it.
  ASSERT_TRUE(G().Send("wait 2"));
  d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_TRUE((*d)["tiles"].empty() && (*d)["bgTiles"].empty()) << "no tiles arrive behind the level list";
  EXPECT_FALSE(Shown(*d, "touchOverlay"));
  ASSERT_TRUE(G().Send("press GameController.OnClicklevelFromLevelScreen 1"));
  json replay = ShuffleAndTakeOver();
  ASSERT_EQ(replay["texts"]["levelTitle"], "Level 1");
  const boardlogic::LevelEntry* first = boardlogic::EntryForLevel(1, boardlogic::kDefaultRandomLevels);
  ASSERT_NE(first, nullptr);
  const int reward = boardlogic::RewardFor(*first, first->totalTiles);
  EXPECT_EQ(replay["rewardCoins"], reward);
  auto solution = SolveTaps();
  ASSERT_TRUE(solution && !solution->empty());
  // A tile slid out and back costs two moves and changes nothing on the board.
  int count = static_cast<int>(solution->size());
  while (count < bests[0]) {
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(G().Send("tap-tile " + solution->front()));
      ASSERT_TRUE(G().FramesUntil(2, 240, [](const json& j) { return !AnyTileMoving(j); }));
    }
    count += 2;
  }
  ASSERT_EQ(SolveByTapping(replay), static_cast<int>(solution->size()));
  json replayed = WaitForMenu("LEVEL_COMPLETE", 400);
  EXPECT_EQ(replayed["MoveCount"], count);
  EXPECT_EQ(replayed["texts"]["MovesCountText"],
            "Your current Moves: " + std::to_string(count) + "\n Previouse Best: " + std::to_string(bests[0]));
  EXPECT_EQ(replayed["coins"], expectedCoins + reward);
  EXPECT_EQ(replayed["prefs"]["unlockedLevel"], 11) << "a replay never moves the frontier";
  EXPECT_EQ(replayed["prefs"]["LevelCountKey"], 10);
  EXPECT_EQ(replayed["moves"], json(bests));
  EXPECT_EQ(Records(), expectedRecords);
  EXPECT_EQ(G().Finish(), 0) << G().ErrTail();
}

}  // namespace
