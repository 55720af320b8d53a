// The catalogue applied through the level start's lookup: board, type, limit, cost and reward.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "game/LevelCatalogue.h"

namespace {

// Expected outcome for one level. cells counts the empty one too, so it equals tiles + stones + 1:
// level 60 has 24 + 10 + 1 = 35.
struct Case {
  int level;
  LevelType type;
  float time;  // checked for TIME levels
  int moves;   // checked for MOVES levels
  int cost, reward;
  int cells, tiles, stones;
};

// Apart from level 22, rewards are five coins per cell, as in 35 * 5 = 175 for level 60. A changed
// board size therefore changes its reward as well.
const Case kCases[] = {
    {1, LevelType::NONE, 0, 0, 250, 20, 4, 3, 0},
    {8, LevelType::MOVES, 0, 10, 250, 25, 5, 4, 0},
    {22, LevelType::NONE, 0, 0, 250, 50, 16, 13, 2},  // 50 coins although 16 cells
    {30, LevelType::NONE, 0, 0, 150, 80, 16, 11, 4},
    {37, LevelType::NONE, 0, 0, 250, 75, 15, 11, 3},
    {41, LevelType::TIME, 250, 0, 300, 60, 12, 9, 2},
    {48, LevelType::MOVES, 0, 80, 250, 45, 9, 7, 1},
    {54, LevelType::NONE, 0, 0, 250, 70, 14, 13, 0},  // the text resource levels/39
    {60, LevelType::NONE, 0, 0, 250, 175, 35, 24, 10},
    {69, LevelType::NONE, 0, 0, 250, 75, 15, 12, 2},  // randomLevels[0] = 12: the board of level 27
};

TEST(CatalogueApplyTest, EntriesSetTheBoardAndTheLevelValues) {
  for (const Case& c : kCases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    BoardScene s;
    s.gc->randomLevels = {12, 54, 55};
    // -1 is a marker outside the table's values; it shows that a level without a time or move
    // limit leaves that field alone.
    s.gc->levelTime = -1;
    s.gc->allowedMoves = -1;
    LevelCatalogue::Apply(*s.gc, c.level);
    EXPECT_EQ(s.gc->levelType, c.type);
    if (c.type == LevelType::TIME) EXPECT_FLOAT_EQ(s.gc->levelTime, c.time);
    else EXPECT_FLOAT_EQ(s.gc->levelTime, -1);  // only the entry's own limit is written
    if (c.type == LevelType::MOVES) EXPECT_EQ(s.gc->allowedMoves, c.moves);
    else EXPECT_EQ(s.gc->allowedMoves, -1);
    EXPECT_EQ(s.gc->levelCost, c.cost);
    EXPECT_EQ(s.gc->rewardCoins, c.reward);
    EXPECT_EQ(s.init->totalTiles, c.cells);
    // The level values and the cell count are checked right after Apply, but the objects appear
    // over several frames, so the lists can be compared only once the generator is idle.
    ASSERT_TRUE(s.UntilIdle());
    EXPECT_EQ(s.gc->bgTiles.size(), static_cast<size_t>(c.cells));
    EXPECT_EQ(s.gc->tiles.size(), static_cast<size_t>(c.tiles));
    EXPECT_EQ(s.gc->fixedTiles.size(), static_cast<size_t>(c.stones));
  }
}

TEST(CatalogueApplyTest, FileEntriesReachedThroughRandomLevelsPayFivePerCellOfTheirOwnBoard) {
  for (int entry : {54, 55}) {
    SCOPED_TRACE(entry);
    BoardScene s;
    s.gc->randomLevels = LevelCatalogue::DefaultRandomLevels();
    // A 4-cell board first: its count must not leak into the file board's reward.
    LevelCatalogue::Apply(*s.gc, 1);
    s.UntilIdle();
    s.gc->CleanScene();
    auto it = std::find(s.gc->randomLevels.begin(), s.gc->randomLevels.end(), entry);
    ASSERT_NE(it, s.gc->randomLevels.end());
    // Turns the lookup round: level 69 uses index 0 of randomLevels, so an entry found at index i
    // is reached through level 69 + i.
    const int level = 69 + static_cast<int>(it - s.gc->randomLevels.begin());
    s.gc->rewardCoins = 0;
    LevelCatalogue::Apply(*s.gc, level);
    ASSERT_TRUE(s.UntilIdle());
    const int cells = static_cast<int>(s.gc->bgTiles.size());
    // More than four cells makes the next checks meaningful: a count left over from level 1 would
    // pay 20 coins and could not equal five times this board.
    EXPECT_GT(cells, 4);
    EXPECT_EQ(s.init->totalTiles, cells);
    EXPECT_EQ(s.gc->rewardCoins, 5 * cells);
    EXPECT_EQ(s.gc->levelType, entry == 54 ? LevelType::TIME : LevelType::NONE);
  }
}

TEST(CatalogueApplyTest, LevelTypeOfNoneLevelsDoesNotDependOnThePreviousLevel) {
  BoardScene s;
  // Levels without a limit follow one with a time limit (41, then 37) and one with a move limit
  // (8, then 40), so a type left standing would show at the end.
  for (int level : {41, 37, 8, 40}) {
    LevelCatalogue::Apply(*s.gc, level);
    s.UntilIdle();
  }
  EXPECT_EQ(s.gc->levelType, LevelType::NONE);
  EXPECT_EQ(s.gc->rewardCoins, 115);
}

TEST(CatalogueApplyTest, LevelsWithoutAnEntryBuildNothing) {
  struct Miss {
    int level;
    std::vector<int> randomLevels;
  };
  // In order: levels below 1, an empty random list, level 70 needing index 1 of a list of one, and
  // random entries just outside the range -14 to 55.
  const Miss misses[] = {{0, {}}, {-3, {}}, {69, {}}, {70, {12}}, {69, {56}}, {69, {-15}}};
  for (const Miss& m : misses) {
    SCOPED_TRACE("level " + std::to_string(m.level));
    BoardScene s;
    s.gc->randomLevels = m.randomLevels;
    // Values standing in for the previous level. A failed lookup has to leave them all in place
    // and only write to the log.
    s.gc->levelType = LevelType::TIME;
    s.gc->levelCost = 123;
    s.gc->rewardCoins = 0;
    s.init->totalTiles = 7;
    LogCapture log;
    LevelCatalogue::Apply(*s.gc, m.level);
    s.Frames(5);
    EXPECT_TRUE(s.gc->bgTiles.empty());
    EXPECT_EQ(s.gc->levelType, LevelType::TIME);
    EXPECT_EQ(s.gc->levelCost, 123);
    EXPECT_EQ(s.gc->rewardCoins, 0);
    EXPECT_EQ(s.init->totalTiles, 7);
    EXPECT_TRUE(log.Contains("no catalogue entry"));
  }
}

TEST(CatalogueApplyTest, ARefusedFileBoardPaysNothing) {
  BoardScene::Options o;
  // Level 54 takes its board from a text resource, so a root that does not exist makes the build
  // fail while the catalogue entry itself is found.
  o.resourceRoots = {"/nonexistent-tessaro-root"};
  BoardScene s(o);
  s.gc->rewardCoins = 0;
  LevelCatalogue::Apply(*s.gc, 54);
  s.Frames(5);
  EXPECT_TRUE(s.gc->bgTiles.empty());
  EXPECT_EQ(s.gc->rewardCoins, 0);
  EXPECT_FALSE(s.gc->isReady);
}

TEST(CatalogueApplyTest, DefaultRandomLevelsCoverLevels69To100AndTheTwoHiddenEntries) {
  auto r = LevelCatalogue::DefaultRandomLevels();
  // One entry for each level from 69 to 100: 100 - 69 + 1 = 32.
  EXPECT_EQ(r.size(), 32u);
  EXPECT_NE(std::find(r.begin(), r.end(), 54), r.end());
  EXPECT_NE(std::find(r.begin(), r.end(), 55), r.end());
  for (int e : r) {
    // Entries are level numbers less 15, as 12 stands for level 27, so -14 is level 1. 54 and 55
    // lie beyond level 68's entry of 53 and are reached only through this list.
    EXPECT_GE(e, -14);
    EXPECT_LE(e, 55);
  }
}

}  // namespace
