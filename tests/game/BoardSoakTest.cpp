// Soak: every catalogue entry built and shuffled under several seeds, invariants after every frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardFixture.h"
#include "board/logic/LevelCatalogue.h"
#include "game/LevelCatalogue.h"

namespace {

// One empty cell that is a cell of the board and nobody's target; stones never move; every
// tile's target a distinct cell of the board.
::testing::AssertionResult Invariants(const BoardScene& s, const std::vector<Vec3>& stones) {
  std::vector<Vec3> cells;
  for (const ObjRef& bg : s.gc->bgTiles) cells.push_back({bg->Position().x, bg->Position().y, 0});
  auto isCell = [&](const Vec3& p) { return std::find(cells.begin(), cells.end(), p) != cells.end(); };
  if (!s.gc->bgTiles.empty() && !isCell(InitializeLevel::hiddenField))
    return ::testing::AssertionFailure() << "empty cell off the board";
  std::vector<Vec3> targets;
  for (const ObjRef& t : s.gc->tiles) {
    const Vec3 p = BoardScene::Script(t)->targetPos;
    if (!isCell(p)) return ::testing::AssertionFailure() << "target off the board";
    if (p == InitializeLevel::hiddenField) return ::testing::AssertionFailure() << "target on the empty cell";
    if (std::find(targets.begin(), targets.end(), p) != targets.end())
      return ::testing::AssertionFailure() << "two tiles on one cell";
    targets.push_back(p);
  }
  for (size_t i = 0; i < stones.size() && i < s.gc->fixedTiles.size(); ++i)
    if (!(s.gc->fixedTiles[i]->Position() == stones[i])) return ::testing::AssertionFailure() << "a stone moved";
  return ::testing::AssertionSuccess();
}

TEST(BoardSoakTest, EveryEntryBuildsAndShufflesKeepingTheBoardWhole) {
  const int levels = boardlogic::kLastFixedLevel + 2;  // 1..68, then entries 54 and 55
  for (uint32_t seed : {11u, 12u}) {
    BoardScene::Options o;
    o.seed = seed;
    BoardScene s(o);
    s.gc->randomLevels = {54, 55};
    for (int level = 1; level <= levels; ++level) {
      SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
      s.gc->CleanScene();
      s.gc->rewardCoins = 0;
      LevelCatalogue::Apply(*s.gc, level);
      ASSERT_TRUE(s.UntilIdle());
      std::vector<Vec3> stones;
      for (const ObjRef& st : s.gc->fixedTiles) stones.push_back(st->Position());
      ASSERT_TRUE(Invariants(s, stones));
      EXPECT_GT(s.gc->rewardCoins, 0);
      s.init->Shuffle();
      int frames = 0;
      while (s.init->Busy() && frames < 5000) {
        s.Frames(1);
        ++frames;
        ASSERT_TRUE(Invariants(s, stones)) << "frame " << frames;
      }
      ASSERT_FALSE(s.init->Busy());
      EXPECT_TRUE(s.gc->isReady);
      EXPECT_FALSE(s.AllHome());
      EXPECT_FALSE(s.AnyMoving());
      s.Frames(1);  // let the old board go before the next level
    }
  }
}

}  // namespace
