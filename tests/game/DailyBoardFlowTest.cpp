// The daily board on the real scene: a solve over par earns fewer stars, the card shares the
// result and nothing of the board, and the day's button shows the stars earned.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "board/logic/DailyBoardPlan.h"
#include "board/logic/BoardSolver.h"
#include "board/logic/SlideSolver.h"
#include "game/BoardPar.h"
#include "game/DailyBoard.h"
#include "scene/LiveBehaviour.h"
#include "persistence/DailyResults.h"

using flow::World;

namespace {

std::optional<std::vector<int>> TapsNow(World& w) {
  std::vector<Vec3> homes, now;
  for (const ObjRef& t : w.gc->tiles) {
    TileScript* ts = t->GetBehaviour<TileScript>();
    homes.push_back(ts->initPos);
    now.push_back(ts->targetPos);
  }
  auto b = boardlogic::BoardFromPositions(homes, now, InitializeLevel::hiddenField);
  if (!b) return std::nullopt;
  // A day's board may have up to sixteen free cells: the game's exact search proves it.
  const boardlogic::BoardSolver::Answer a = boardlogic::BoardSolver::SolveHere(b->cells, b->at);
  if (!a.par) return std::nullopt;
  return a.taps;
}

TileScript* Tile(World& w, int index) { return w.gc->tiles[static_cast<size_t>(index)]->GetBehaviour<TileScript>(); }

TEST(DailyBoardFlow, ASolveOverParSharesItsStarsAndTheButtonShowsThem) {
  World w(flow::PastTutorial(3, 100));
  w.Prefs().SetInt("bulbtutorial_Key", 1);
  w.Step(2);
  DailyBoard* daily = LiveBehaviour<DailyBoard>(w.E(), "DailyBoard");
  ASSERT_NE(daily, nullptr);
  const DateTime now = w.E().Clock().LocalNow();
  const boardlogic::CivilDate today{now.year, now.month, now.day};
  EXPECT_EQ(GetText(daily->playButton->Child(0)), "Daily " + boardlogic::DateText(today));
  for (SceneObject* s : daily->buttonStars) EXPECT_FALSE(s->ActiveSelf());

  w.Press(daily->playButton);
  for (int i = 0; i < 600 && !w.gc->isReady; ++i) {
    w.Step(1);
    daily->Settle(60);
  }
  ASSERT_TRUE(w.gc->isReady);
  const std::optional<int> par = daily->Summary().par;
  ASSERT_TRUE(par);
  auto taps = TapsNow(w);
  ASSERT_TRUE(taps);
  ASSERT_EQ(static_cast<int>(taps->size()), *par);
  // Two moves wasted: out and back, to the arrangement as it was, then the shortest way home.
  const int first = taps->front();
  w.Tap(Tile(w, first));
  w.Tap(Tile(w, first));
  for (int t : *taps) w.Tap(Tile(w, t));
  w.Step(150);
  ASSERT_TRUE(daily->resultCard->ActiveSelf());
  const int moves = *par + 2;
  const int stars = BoardPar::StarsFor(moves, *par);
  ASSERT_LT(stars, 3);
  int lit = 0;
  for (SceneObject* s : daily->resultStars) lit += s->ActiveSelf() && s->sprite->color.r > 0.9f;
  EXPECT_EQ(lit, stars);

  SceneObject* share = daily->resultCard->Child(1)->FindChild("BtnShareDaily");
  w.Press(share);
  ASSERT_FALSE(w.E().App().shared.empty());
  EXPECT_EQ(w.E().App().shared.back(), "Tessaro\n" + DailyResults::ShareText(today, moves, *par, stars));

  w.Press(daily->resultCard->Child(1)->FindChild("BtnDailyMenu"));
  EXPECT_EQ(w.menu->selectedMenu, MenuState::MAIN);
  int shown = 0;
  for (SceneObject* s : daily->buttonStars) shown += s->ActiveSelf();
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(DailyResults::ReadDay(w.Prefs(), today), (DailyResults::Day{moves, stars}));
}

}  // namespace
