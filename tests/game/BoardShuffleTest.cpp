// The shuffle: jumps per pass, the hand-over, tutorial scripts, the MOVES guarantee, odd boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "BoardFixture.h"
#include "board/logic/SlideSolver.h"
#include "game/LevelCatalogue.h"

namespace {

// Shuffles the built board, counting the jumps (each moves the empty cell) until the hand-over.
int ShuffleCountingJumps(BoardScene& s) {
  // Read before Shuffle() runs, so a jump made inside that call is already counted by the first
  // look().
  Vec3 last = InitializeLevel::hiddenField;
  s.init->Shuffle();
  int jumps = 0;
  auto look = [&] {
    if (!(InitializeLevel::hiddenField == last)) ++jumps;
    last = InitializeLevel::hiddenField;
  };
  look();
  // One look per frame counts at most one jump, so the total is right only while the empty cell
  // moves no more than once a frame. The cap of 20000 frames ends the loop if the shuffle never
  // finishes.
  for (int f = 0; f < 20000 && s.init->Busy(); ++f) {
    s.Frames(1);
    look();
  }
  return jumps;
}

// The least number of slides that solves the ready board, or -1 beyond `limit`.
int ShortestSolution(const BoardScene& s, int limit) {
  // The order of the cells carries the goal: the solver takes tile k as solved on cell k, so the
  // homes come first, in tile order. The cells left over follow, without those under stones, since
  // nothing can slide there.
  std::vector<Vec3> cells;
  for (const ObjRef& t : s.gc->tiles) cells.push_back(BoardScene::Script(t)->initPos);
  for (const ObjRef& bg : s.gc->bgTiles) {
    Vec3 p{bg->Position().x, bg->Position().y, 0};
    bool stone = std::any_of(s.gc->fixedTiles.begin(), s.gc->fixedTiles.end(),
                             [&](const ObjRef& st) { return st->Position() == p; });
    if (!stone && std::find(cells.begin(), cells.end(), p) == cells.end()) cells.push_back(p);
  }
  // Holds the tile on each cell, with -1 for the empty one. With two tiles exchanged on three
  // cells it reads 1, 0, -1. Targets are compared, not positions, because the target is the cell a
  // tile belongs to even during a slide.
  std::vector<int> at(cells.size(), -1);
  for (size_t c = 0; c < cells.size(); ++c)
    for (size_t k = 0; k < s.gc->tiles.size(); ++k)
      if (BoardScene::Script(s.gc->tiles[k])->targetPos == cells[c]) at[c] = static_cast<int>(k);
  auto r = boardlogic::ShortestSlideSolution(cells, at, limit);
  // The solver also gives no answer for a malformed board, so -1 can mean that as well as too many
  // slides.
  return r ? *r : -1;
}

TEST(ShuffleTest, PassesOfThreeJumpsPerCellAndAReadyBoardAtRest) {
  struct Case {
    int total, factor, generator;
    std::vector<int> stones;
  };
  const Case cases[] = {{16, 4, 0, {4, 11}}, {4, 2, 0, {}}, {9, 3, 1, {4}}, {25, 5, 1, {6, 7, 9, 16, 17, 19}}};
  for (const Case& c : cases) {
    for (uint32_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE("cells " + std::to_string(c.total) + " seed " + std::to_string(seed));
      BoardScene::Options o;
      o.seed = seed;
      BoardScene s(o);
      s.BuildGenerated(c.total, c.factor, c.stones, c.generator);
      // Both values are set to something recognisable: the shuffle must reset the move count to 0
      // but leave the limit at 33.
      s.gc->MoveCount = 7;
      s.gc->allowedMoves = 33;
      std::vector<Vec3> stones;
      for (const ObjRef& st : s.gc->fixedTiles) stones.push_back(st->Position());
      int jumps = ShuffleCountingJumps(s);
      EXPECT_GT(jumps, 0);
      // Passes run to their end, three jumps per cell: 48 on 16 cells, 12 on 4. A multiple is
      // accepted because a pass may be repeated.
      EXPECT_EQ(jumps % (3 * c.total), 0);
      EXPECT_TRUE(s.gc->isReady);
      EXPECT_EQ(s.gc->MoveCount, 0);
      EXPECT_EQ(s.gc->allowedMoves, 33);
      EXPECT_FALSE(s.AnyMoving());
      EXPECT_FALSE(s.AllHome());
      EXPECT_FLOAT_EQ(GameController::tileSpeed, 10);
      EXPECT_FALSE(s.overlay->ActiveSelf());
      for (size_t i = 0; i < stones.size(); ++i) EXPECT_EQ(s.gc->fixedTiles[i]->Position(), stones[i]);
      // Every tile on its own cell, none on the empty cell.
      std::vector<Vec3> targets;
      for (const ObjRef& t : s.gc->tiles) {
        TileScript* ts = BoardScene::Script(t);
        EXPECT_EQ(t->Position(), ts->targetPos);
        EXPECT_NE(ts->targetPos, InitializeLevel::hiddenField);
        EXPECT_EQ(std::count(targets.begin(), targets.end(), ts->targetPos), 0);
        targets.push_back(ts->targetPos);
        // Tiles that happen to be home show their home face at once.
        EXPECT_EQ(ts->tileSprite->sprite->sprite, ts->IsInPlace() ? ts->greenSprite : ts->defaultSprite);
      }
      const auto& ev = s.engine->AnalyticsOut().events;
      // Repeated passes must still report a single start.
      EXPECT_EQ(std::count_if(ev.begin(), ev.end(), [](const AnalyticsEvent& e) { return e.name == "Level Start"; }), 1);
    }
  }
}

TEST(ShuffleTest, NoTileLandsOnTheReadyBoardAfterTheHandOver) {
  BoardScene s;
  s.BuildGenerated(16, 4, {}, 0);
  s.gc->levelType = LevelType::MOVES;
  s.gc->allowedMoves = 1000;
  s.ShuffleAndSettle();
  // A one-cell slide takes six frames at speed ten, so thirty frames are enough for a late landing
  // to show itself.
  s.Frames(30);
  // A landing while ready would run the completion check and take a move off the limit.
  EXPECT_EQ(s.gc->allowedMoves, 1000);
}

TEST(ShuffleTest, TutorialBoardsFollowTheirScripts) {
  struct Case {
    int level;
    bool solvedByOneTap;
  };
  for (Case c : {Case{1, true}, Case{2, false}, Case{3, false}}) {
    SCOPED_TRACE(c.level);
    BoardScene::Options o;
    o.tutorialDone = false;
    o.bulbUsed = false;
    BoardScene s(o);
    s.engine->Prefs().SetInt(StaticStrings::M_Tutorial_Lvl_Key, c.level);
    s.BuildGenerated(3, 3, {}, 0);
    // Copied before the shuffle, because hiddenField is static and changes with every jump.
    const Vec3 one = s.Tile(0)->initPos, two = s.Tile(1)->initPos, empty = InitializeLevel::hiddenField;
    ASSERT_EQ(one, Vec3(-0.5f, 0, 0));
    ASSERT_EQ(two, Vec3(-1, -0.86f, 0));
    s.ShuffleAndSettle();
    EXPECT_TRUE(s.gc->isReady);
    EXPECT_FALSE(s.gc->BulbInfoTutorial);  // never on tutorial boards
    for (SceneObject* b : s.bulbs) EXPECT_FALSE(b->ActiveSelf());
    if (c.level == 1) {
      // Tile 0 and the empty cell have changed places, so sliding that tile back solves the board.
      EXPECT_EQ(s.Tile(0)->targetPos, empty);
      EXPECT_EQ(InitializeLevel::hiddenField, one);
    } else if (c.level == 2) {
      // The two tiles are exchanged and the empty cell is at its home, which takes three slides
      // round the triangle to undo.
      EXPECT_EQ(s.Tile(0)->targetPos, two);
      EXPECT_EQ(s.Tile(1)->targetPos, one);
      EXPECT_EQ(InitializeLevel::hiddenField, empty);
    } else {
      EXPECT_TRUE(s.AllHome());  // any other tutorial level is opened unscrambled
    }
  }
}

TEST(ShuffleTest, BoardsThatCannotBeScrambledAreHandedOverInsteadOfLoopingForEver) {
  struct Case {
    const char* name;
    int total, factor;
    std::vector<int> stones;
    bool scrambled;
  };
  // A lone tile changes cell on each jump. Two cells give passes of 6 jumps, which bring it home
  // every time; three cells with one stone give 9, which leave it away from home.
  const Case cases[] = {
      {"no movable tile", 3, 3, {0, 1}, false},
      {"one tile, even jump count", 2, 1, {}, false},
      {"one tile, odd jump count", 3, 3, {0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardScene s;
    s.BuildGenerated(c.total, c.factor, c.stones, 0);
    LogCapture log;
    s.init->Shuffle();
    // Fails if the shuffle keeps repeating passes that cannot scramble the board.
    ASSERT_TRUE(s.UntilIdle(2000));
    EXPECT_TRUE(s.gc->isReady);
    EXPECT_EQ(!s.AllHome(), c.scrambled);
    EXPECT_EQ(log.Contains("cannot scramble"), !c.scrambled);
  }
}

TEST(ShuffleTest, AShuffleIsNotStartedWhileTheBoardIsStillPlaced) {
  BoardScene s;
  s.init->totalTiles = 9;
  s.gc->LoadLevel({}, 0);
  // Three frames are too few to place nine cells, so the shuffle is asked for in the middle of the
  // build.
  s.Frames(3);
  LogCapture log;
  s.init->Shuffle();
  EXPECT_FALSE(s.gc->isReady);
  EXPECT_TRUE(log.Contains("still being built"));
  // The refused call must not disturb the build, which still places all nine cells.
  s.UntilIdle();
  EXPECT_EQ(s.gc->bgTiles.size(), 9u);
}

TEST(ShuffleTest, MovesLevelsAreHandedOverSolvableWithinTheirLimit) {
  struct Case {
    int level, limit;
  };
  for (Case c : {Case{8, 10}, Case{46, 15}}) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
      SCOPED_TRACE("level " + std::to_string(c.level) + " seed " + std::to_string(seed));
      BoardScene::Options o;
      o.seed = seed;
      BoardScene s(o);
      LevelCatalogue::Apply(*s.gc, c.level);
      ASSERT_EQ(s.gc->allowedMoves, c.limit);
      // The board must be fully placed first, as Shuffle() refuses to start during a build.
      s.UntilIdle();
      s.ShuffleAndSettle();
      int need = ShortestSolution(s, c.limit);
      // Zero would mean a board handed over already solved, and -1 one with no solution within the
      // limit.
      EXPECT_GE(need, 1);
      EXPECT_LE(need, c.limit);
    }
  }
}

TEST(ShuffleTest, AFileLevelCountsItsJumpsFromItsOwnCells) {
  // Level 1 (4 cells) first, then level 56: the file board of entry 41 with its own cell count.
  BoardScene s;
  LevelCatalogue::Apply(*s.gc, 1);
  s.UntilIdle();
  s.ShuffleAndSettle();
  s.gc->CleanScene();
  LevelCatalogue::Apply(*s.gc, 56);
  s.UntilIdle();
  const int cells = static_cast<int>(s.gc->bgTiles.size());
  // The jump count comes from totalTiles, so a 4 left over from level 1 would give passes of 12
  // jumps here, whatever the size of the file board.
  ASSERT_EQ(s.init->totalTiles, cells);
  int jumps = ShuffleCountingJumps(s);
  EXPECT_GT(jumps, 0);
  EXPECT_EQ(jumps % (3 * cells), 0);
  EXPECT_FALSE(s.AllHome());
}

}  // namespace
