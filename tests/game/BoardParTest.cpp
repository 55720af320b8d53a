// Stars against the par, the par found off the main thread in a real scene, and the level list's stars.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "FlowFixture.h"
#include "game/BoardPar.h"
#include "scene/Ui.h"

namespace {

using flow::World;

BoardPar* Par(World& w) { return w.Behaviour<BoardPar>("BoardPar"); }

TEST(BoardPar, StarsFollowTheMovesAgainstThePar) {
  struct Case {
    int moves, par, stars;
  };
  const Case cases[] = {
      {12, 12, 3}, {13, 12, 2}, {18, 12, 2}, {19, 12, 1},  // one and a half times par is still two
      {7, 5, 2},   {8, 5, 1},                              // 7.5 rounds neither way
      {1, 1, 3},   {2, 1, 1},   {0, 0, 3},   {1, 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(BoardPar::StarsFor(c.moves, c.par), c.stars) << c.moves << " over par " << c.par;
}

// Frames until the par is known, at most `seconds` of real time.
bool StepUntilPar(World& w, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!Par(w)->Par() && std::chrono::steady_clock::now() < until) {
    w.Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return Par(w)->Par().has_value();
}

// In play the search starts with the board and its answer is taken by a frame: the par shows,
// and a solve at par is stored as three stars.
TEST(BoardPar, TheParArrivesByItselfAndASolveAtParEarnsThreeStars) {
  World w(flow::PastTutorial(5, 100));
  ASSERT_NE(Par(w), nullptr);
  ASSERT_TRUE(BoardPar::searchEachBoard);
  auto t = w.ShuffledTriangle(2);
  w.gc->lastLevel = 3;
  w.gc->boardEvents.Raise(BoardEvents::Kind::Ready);
  EXPECT_EQ(w.Text(Par(w)->parText), "") << "nothing is shown before it is proven";
  ASSERT_TRUE(StepUntilPar(w, 60));
  const int par = *Par(w)->Par();
  EXPECT_EQ(w.Text(Par(w)->parText), "Par " + std::to_string(par));
  // Two jumps of the shuffle on a triangle: tile 2 on A, tile 1 on C, the empty cell at B.
  EXPECT_EQ(par, 2);
  w.Tap(t[1]);
  w.Tap(t[0]);
  ASSERT_TRUE(w.gc->LevelEnded());
  EXPECT_EQ(w.Prefs().GetInt(BoardPar::StarsKey(3), 0), 3);
  for (SceneObject* s : Par(w)->cardStars) EXPECT_TRUE(s->ActiveSelf());
  EXPECT_EQ(w.Text(Par(w)->cardPar), "Par 2");
}

// A board left before its par arrives shows none afterwards; a power-up on the board takes the
// par away, since it was of another board.
TEST(BoardPar, ALeftOrChangedBoardHasNoPar) {
  World w(flow::PastTutorial(5, 100));
  w.ShuffledTriangle(2);
  w.gc->boardEvents.Raise(BoardEvents::Kind::Ready);
  w.gc->CleanScene();
  w.Step(30);
  EXPECT_FALSE(Par(w)->Par().has_value());
  EXPECT_EQ(w.Text(Par(w)->parText), "");

  w.ShuffledTriangle(2);
  w.gc->boardEvents.Raise(BoardEvents::Kind::Ready);
  ASSERT_TRUE(StepUntilPar(w, 60));
  w.gc->boardEvents.Raise(BoardEvents::Kind::Changed);
  EXPECT_FALSE(Par(w)->Par().has_value());
  EXPECT_EQ(w.Text(Par(w)->parText), "");
}

TEST(BoardPar, TheLevelListLightsEachLevelsBestStars) {
  auto prefs = flow::PastTutorial(10, 0);
  prefs[BoardPar::StarsKey(3)] = 2;
  prefs[BoardPar::StarsKey(5)] = 3;
  prefs[BoardPar::StarsKey(7)] = 9;  // a damaged value counts as the most there is
  World w(prefs);
  w.menu->ChangeMenu(static_cast<int>(MenuState::LEVEL_SELECTION));
  w.Step(2);
  struct Case {
    int level, lit;
  };
  for (Case c : {Case{3, 2}, Case{4, 0}, Case{5, 3}, Case{7, 3}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    SceneObject* stars = World::At(w.LevelButton(c.level), "Stars");
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->ActiveSelf(), c.lit > 0);
    for (int i = 0; i < 3 && c.lit > 0; ++i)
      EXPECT_EQ(stars->Child(i)->sprite->color == Ui::Palette::Gold, i < c.lit) << "star " << i;
  }
}

}  // namespace

namespace {

// Frames until the best move's mark shows, at most `seconds` of real time.
bool StepUntilMarked(World& w, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (Par(w)->MarkedTile() < 0 && std::chrono::steady_clock::now() < until) {
    w.Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return Par(w)->MarkedTile() >= 0;
}

// The bulb's second tap right after the first buys the best move; a second tap later is only
// the bulb showing the tiles again.
TEST(BoardPar, ASecondTapOnTheBulbSoonAfterTheFirstBuysTheBestMove) {
  struct Case {
    int framesBetween;
    bool buys;
  };
  for (Case c : {Case{3, true}, Case{60, false}}) {
    SCOPED_TRACE(std::to_string(c.framesBetween) + " frames between the taps");
    World w(flow::PastTutorial(5, 100));
    auto t = w.ShuffledTriangle(2);
    SceneObject* hud = w.panels[MenuState::IN_GAME];
    w.Press(World::At(hud, "BtnBulb"));
    w.Step(c.framesBetween);
    w.Press(World::At(hud, "BtnBulbBack"));
    const bool marked = StepUntilMarked(w, c.buys ? 60 : 0.5);
    EXPECT_EQ(marked, c.buys);
    EXPECT_EQ(w.gc->Coins, c.buys ? 100 - BoardPar::kBestMoveCost : 100);
    if (!marked) continue;
    // Tile 2 back home first is the only shortest way: tile 1 cannot reach A before it.
    EXPECT_EQ(Par(w)->MarkedTile(), 1);
    EXPECT_TRUE(Par(w)->highlight->ActiveSelf());
    w.Tap(t[1]);
    EXPECT_EQ(Par(w)->MarkedTile(), -1);
    EXPECT_FALSE(Par(w)->highlight->ActiveSelf());
  }
}

}  // namespace
