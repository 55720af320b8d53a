// The par, the stars and the paid best move, played through the real binary: a scripted run
// asks for its searches with `search`, so every run of one script dumps the same par.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "PipedGame.h"
#include "RunnerPlayers.h"
#include "board/logic/SearchTables.h"
#include "board/logic/SlideSolver.h"
#include "board/logic/HexLattice.h"
#include "board/logic/LevelCatalogue.h"
#include "platform/DeviceClock.h"
#include "platform/StoreTestSupport.h"

namespace {

using nlohmann::json;
using runner_test::PipedGame;
using runner_test::Shown;

const std::vector<std::string> kTutorialDone = {"pref M_Tutorial_Key 1", "pref First_Time_Tutorial_Complete_Key 1",
                                                "pref M_Tutorial_Lvl_Key 3", "pref bulbtutorial_Key 1",
                                                "pref t_portal 1", "pref t_stone 1", "pref unlockedLevel 101"};

// The first level without limits whose generated board has free cells in [least, most].
int LevelOfSize(int least, int most) {
  for (int level = 3; level <= boardlogic::kDefaultMaxLevel; ++level) {
    const boardlogic::LevelEntry* e = boardlogic::EntryForLevel(level, boardlogic::kDefaultRandomLevels);
    if (!e || e->IsFileLevel() || e->levelType != LevelType::NONE) continue;
    auto cells = boardlogic::GeneratedBoard(*e);
    const int free = cells ? static_cast<int>(boardlogic::FreePositions(*cells).size()) : 0;
    if (free >= least && free <= most) return level;
  }
  return 0;
}
// A board the slide solver covers too, so its par is always proven and checked against it.
int SmallLevel() { return LevelOfSize(4, boardlogic::kMaxSolverCells); }

bool AnyTileMoving(const json& d) {
  for (const auto& t : d["tiles"])
    if (t["isMoving"].get<bool>()) return true;
  return false;
}

class RunnerPar : public ::testing::Test {
 protected:
  void SetUp() override {
    level_ = SmallLevel();
    ASSERT_GT(level_, 0);
  }
  void Boot(std::vector<std::string> prefs = kTutorialDone) {
    game_.emplace(data_.Path(), home_ / "xdg", io_ / ("err" + std::to_string(++runs_)), 5, TESSARO_BINARY);
    ASSERT_TRUE(runner_test::BootToMainMenu(G(), prefs));
  }
  PipedGame& G() { return *game_; }
  // Brings the wallet to `coins` by the wallet's own operation.
  void SetCoins(int coins) {
    auto d = G().Dump();
    ASSERT_TRUE(d);
    ASSERT_TRUE(G().Send("call PowerUps.AddCoins " + std::to_string(coins - (*d)["coins"].get<int>())));
    d = G().Dump();
    ASSERT_TRUE(d);
    ASSERT_EQ((*d)["coins"], coins);
  }
  json WaitFor(const std::string& what, int maxFrames, const std::function<bool(const json&)>& done) {
    auto d = G().FramesUntil(5, maxFrames, done);
    EXPECT_TRUE(d && done(*d)) << "never " << what << "\n" << G().ErrTail();
    return d ? *d : json::object();
  }
  // Starts the small level (or `level`) and waits for its shuffled board to be handed over.
  json StartAndTakeOver(int level = 0) {
    EXPECT_TRUE(G().Send("call GameController.BtnStartLevel " + std::to_string(level ? level : level_) + " 0"));
    WaitFor("built", 900, [](const json& j) { return Shown(j, "touchOverlay"); });
    EXPECT_TRUE(G().Send("press InitializeLevel.Shuffle"));
    return WaitFor("handed over", 3000, [](const json& j) { return j["isReady"].get<bool>(); });
  }
  // The bulb's two taps in quick succession, as a finger gives them: the move is asked for.
  void AskForMove() {
    EXPECT_TRUE(G().Send("press InitializeLevel.HideTiles"));
    EXPECT_TRUE(G().Send("press InitializeLevel.ShowTiles"));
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
  // Plays the shortest solution and waits for the complete card.
  json SolveAndComplete() {
    for (const std::string& t : SolveTaps()) Tap(t);
    return WaitFor("complete", 600, [](const json& j) { return j["menu"] == "LEVEL_COMPLETE"; });
  }
  TempDir data_, home_, io_;
  int runs_ = 0;
  int level_ = 0;
  std::optional<PipedGame> game_;
};

TEST_F(RunnerPar, ParIsTheLeastSlidesAndStarsFollowTheMovesAgainstIt) {
  Boot();
  json board = StartAndTakeOver();
  EXPECT_TRUE(board["par"].is_null()) << "a scripted run has no par before it asks";
  EXPECT_EQ(board["texts"]["parText"], "");
  const size_t least = SolveTaps().size();
  ASSERT_GT(least, 0u);
  ASSERT_TRUE(G().Send("search"));
  auto d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_EQ((*d)["par"], least);
  EXPECT_EQ((*d)["texts"]["parText"], "Par " + std::to_string(least));

  // Solved at par: three stars, stored and on the card with the par.
  json done = SolveAndComplete();
  EXPECT_EQ(done["MoveCount"], least);
  EXPECT_EQ(done["stars"][level_ - 1], 3);
  EXPECT_EQ(done["prefs"]["parStars" + std::to_string(level_)], 3);
  EXPECT_EQ(done["texts"]["cardPar"], "Par " + std::to_string(least));

  // A replay two slides over par earns fewer, and the best stays stored.
  ASSERT_TRUE(G().Send("call GameController.BtnReaload"));
  json again = StartAndTakeOver();
  ASSERT_TRUE(G().Send("search"));
  auto replay = G().Dump();
  ASSERT_TRUE(replay);
  ASSERT_TRUE((*replay)["par"].is_number());
  const int par = (*replay)["par"];
  const std::string first = SolveTaps().front();
  Tap(first);
  Tap(first);  // straight back: two slides spent
  json worse = SolveAndComplete();
  const int moves = worse["MoveCount"];
  EXPECT_EQ(moves, par + 2);
  const int earned = 2 * moves <= 3 * par ? 2 : 1;
  EXPECT_EQ(worse["prefs"]["parStars" + std::to_string(level_)], 3) << "the best stars are kept";
  EXPECT_EQ(worse["stars"][level_ - 1], 3);
  EXPECT_EQ(worse["texts"]["cardPar"], "Par " + std::to_string(par)) << earned << " stars shown";
}

TEST_F(RunnerPar, ASkippedLevelEarnsNoStars) {
  Boot();
  StartAndTakeOver();
  ASSERT_TRUE(G().Send("search"));
  ASSERT_TRUE(G().Send("call GameController.SkipLevelAction"));
  json done = WaitFor("complete", 900, [](const json& j) { return j["menu"] == "LEVEL_COMPLETE"; });
  EXPECT_EQ(done["stars"][level_ - 1], 0);
  EXPECT_FALSE(done["prefs"].contains("parStars" + std::to_string(level_)));
  EXPECT_EQ(done["texts"]["cardPar"], "");
}

TEST_F(RunnerPar, TheBestMoveMarksATileThatStartsAShortestSolutionForItsPrice) {
  Boot();
  SetCoins(25);
  StartAndTakeOver();
  const size_t least = SolveTaps().size();
  ASSERT_GT(least, 1u);
  AskForMove();
  ASSERT_TRUE(G().Send("search"));
  auto d = G().Dump();
  ASSERT_TRUE(d);
  ASSERT_TRUE((*d)["bestMove"].is_string()) << G().ErrTail();
  EXPECT_TRUE((*d)["goodMove"].is_null());
  EXPECT_EQ((*d)["texts"]["hintText"], "Best move");
  EXPECT_TRUE(Shown(*d, "bestMoveMark"));
  EXPECT_EQ((*d)["coins"], 15);
  // Asking again for the same board costs nothing more.
  AskForMove();
  ASSERT_TRUE(G().Send("search"));
  d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_EQ((*d)["coins"], 15);
  json after = Tap((*d)["bestMove"].get<std::string>());
  EXPECT_TRUE(after["bestMove"].is_null()) << "the mark goes with the next slide";
  EXPECT_EQ(after["texts"]["hintText"], "");
  EXPECT_FALSE(Shown(after, "bestMoveMark"));
  EXPECT_EQ(SolveTaps().size(), least - 1);

  // Each new board is a new question at the same price; with fewer coins than that there is no
  // mark and nothing is taken.
  AskForMove();
  ASSERT_TRUE(G().Send("search"));
  d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_EQ((*d)["coins"], 5);
  ASSERT_TRUE((*d)["bestMove"].is_string());
  Tap((*d)["bestMove"].get<std::string>());
  AskForMove();
  ASSERT_TRUE(G().Send("search"));
  d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_EQ((*d)["coins"], 5);
  EXPECT_TRUE((*d)["bestMove"].is_null());
  EXPECT_TRUE(Shown(*d, "messageBox"));
}

// A slide made while the best move is being found makes its answer stale: no mark, no charge.
TEST_F(RunnerPar, AnAnswerForABoardThatMovedOnIsDroppedUnpaid) {
  Boot();
  SetCoins(25);
  StartAndTakeOver();
  AskForMove();
  Tap(SolveTaps().front());
  ASSERT_TRUE(G().Send("search"));
  auto d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_TRUE((*d)["bestMove"].is_null());
  EXPECT_EQ((*d)["coins"], 25);
}

// A board beyond the exact search gets the best solution a bounded search finds, shown as a
// target and never as a par. The bulb sells the next slide of that solution as a good move, at
// the good move's price; following them solves the board in exactly the target's slides, which
// earns three stars as a solve at par does.
// Past breadth-first search's reach the runner's `solve` gives the exact search's proven
// shortest solution: as long as the par, and it solves the board.
TEST_F(RunnerPar, SolvePastBreadthFirstSearchIsAsShortAsThePar) {
  const int level = LevelOfSize(boardlogic::kMaxSolverCells + 1, boardlogic::kMaxExactCells);
  ASSERT_GT(level, 0);
  Boot();
  StartAndTakeOver(level);
  const std::vector<std::string> taps = SolveTaps();
  ASSERT_FALSE(taps.empty());
  ASSERT_TRUE(G().Send("search"));
  auto d = G().Dump();
  ASSERT_TRUE(d);
  ASSERT_TRUE((*d)["par"].is_number()) << G().ErrTail();
  EXPECT_EQ((*d)["par"], taps.size());
  for (const std::string& t : taps) Tap(t);
  json done = WaitFor("complete", 600, [](const json& j) { return j["menu"] == "LEVEL_COMPLETE"; });
  EXPECT_EQ(done["MoveCount"], taps.size());
}

TEST_F(RunnerPar, BeyondTheExactSearchATargetAndGoodMovesThatReachIt) {
  const int level = LevelOfSize(boardlogic::kMaxExactCells + 1, 21);
  ASSERT_GT(level, 0);
  Boot();
  SetCoins(1000);
  StartAndTakeOver(level);
  ASSERT_TRUE(G().Send("search"));
  auto d = G().Dump();
  ASSERT_TRUE(d);
  EXPECT_TRUE((*d)["par"].is_null()) << "nothing is proven on this board";
  ASSERT_TRUE((*d)["target"].is_number()) << G().ErrTail();
  const int target = (*d)["target"];
  EXPECT_EQ((*d)["texts"]["parText"], "Target " + std::to_string(target));

  int coins = 1000;
  for (int slide = 0; slide < target; ++slide) {
    SCOPED_TRACE("slide " + std::to_string(slide + 1));
    AskForMove();
    ASSERT_TRUE(G().Send("search"));
    auto m = G().Dump();
    ASSERT_TRUE(m);
    ASSERT_TRUE((*m)["goodMove"].is_string()) << G().ErrTail();
    ASSERT_TRUE((*m)["bestMove"].is_null()) << "an unproven move is never sold as the best";
    ASSERT_EQ((*m)["texts"]["hintText"], "Good move");
    coins -= 5;
    ASSERT_EQ((*m)["coins"], coins) << "a good move costs less than a best one";
    Tap((*m)["goodMove"].get<std::string>());
  }
  json done = WaitFor("complete", 600, [](const json& j) { return j["menu"] == "LEVEL_COMPLETE"; });
  EXPECT_EQ(done["MoveCount"], target);
  EXPECT_EQ(done["prefs"]["parStars" + std::to_string(level)], 3);
  EXPECT_EQ(done["texts"]["cardPar"], "Target " + std::to_string(target));
}

TEST_F(RunnerPar, SearchRefusesSecondsOutOfRange) {
  for (const char* line : {"search 0", "search -1", "search 601", "search x"}) {
    SCOPED_TRACE(line);
    Boot();
    ASSERT_TRUE(G().Send(line));
    EXPECT_EQ(G().Finish(), 2);
  }
}

}  // namespace
