// Tests of the level catalogue and the lookup from level number to entry.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LevelFiles.h"
#include "board/logic/LevelCatalogue.h"
#include "board/logic/LevelText.h"

using namespace boardlogic;

namespace {

// One expected row of the catalogue. For a file level, totalTiles holds the cell count that
// parsing its text must give, while factor, generator and stones stay 0 or empty and are not
// compared.
struct EntryCase {
  int level;
  int entry;
  int fileLevel;  // 0: generated
  int totalTiles;
  int factor;
  int generator;
  std::vector<int> stones;
  LevelType type;
  float time;
  int moves;
  int cost;
  int reward;  // for the board's own cell count
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as EntryCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << "level " << c.level; }

class CatalogueLookup : public ::testing::TestWithParam<EntryCase> {};

// Resolves the level through the default list, compares the entry's fields, then works out the
// reward from the board's real cell count.
TEST_P(CatalogueLookup, LevelResolvesToItsEntry) {
  const EntryCase& c = GetParam();
  const LevelEntry* e = EntryForLevel(c.level, kDefaultRandomLevels);
  // The pointer is dereferenced from here on, so a missing entry has to end the test.
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->entry, c.entry);
  EXPECT_EQ(e->fileLevel, c.fileLevel);
  EXPECT_EQ(e->IsFileLevel(), c.fileLevel != 0);
  // These fields describe the input of a generator, so they mean nothing for a board read from
  // text.
  if (!e->IsFileLevel()) {
    EXPECT_EQ(e->totalTiles, c.totalTiles);
    EXPECT_EQ(e->factor, c.factor);
    EXPECT_EQ(e->generator, c.generator);
    EXPECT_EQ(e->stones, c.stones);
  }
  EXPECT_EQ(e->levelType, c.type);
  EXPECT_EQ(e->levelTime, c.time);
  EXPECT_EQ(e->allowedMoves, c.moves);
  EXPECT_EQ(e->levelCost, c.cost);
  // The table's count serves for a generated board. A file level replaces it with the parsed
  // count, so its reward is checked against the cells the text really holds.
  int cells = c.totalTiles;
  if (e->IsFileLevel()) {
    auto text = ReadLevelResource(std::to_string(e->fileLevel));
    ASSERT_TRUE(text.has_value());
    cells = ParseLevelText(LevelResourceName(e->fileLevel), *text).CellCount();
    EXPECT_EQ(cells, c.totalTiles) << "cells of levels/" << e->fileLevel;
  }
  EXPECT_EQ(RewardFor(*e, cells), c.reward);
}

// Short names keep each row of the table on one line.
constexpr LevelType N = LevelType::NONE;
constexpr LevelType T = LevelType::TIME;
constexpr LevelType M = LevelType::MOVES;

// Up to level 68 the entry is the level minus 15: level 1 gives -14 and level 68 gives 53. Rewards
// follow 5 a cell, so 23 cells pay 115, except in the row for level 22, whose 16 cells pay 50
// instead of 80.
INSTANTIATE_TEST_SUITE_P(
    Table, CatalogueLookup,
    ::testing::Values(
        EntryCase{1, -14, 0, 4, 2, 0, {}, N, 0, 0, 250, 20},
        EntryCase{7, -8, 0, 5, 1, 0, {}, T, 30, 0, 250, 25},
        EntryCase{8, -7, 0, 5, 1, 0, {}, M, 0, 10, 250, 25},
        EntryCase{13, -2, 0, 9, 1, 0, {4}, N, 0, 0, 250, 45},
        EntryCase{18, 3, 0, 5, 3, 1, {}, N, 0, 0, 250, 25},
        EntryCase{22, 7, 0, 16, 4, 0, {7, 8}, N, 0, 0, 250, 50},
        EntryCase{30, 15, 0, 16, 4, 0, {4, 6, 9, 11}, N, 0, 0, 150, 80},
        EntryCase{37, 22, 0, 15, 4, 1, {3, 9, 10}, N, 0, 0, 250, 75},
        EntryCase{40, 25, 0, 23, 4, 1, {5, 7, 13, 15, 21}, N, 0, 0, 250, 115},
        EntryCase{41, 26, 0, 12, 3, 1, {4, 9}, T, 250, 0, 300, 60},
        EntryCase{45, 30, 0, 20, 5, 1, {6, 7, 15, 17}, T, 150, 0, 250, 100},
        EntryCase{48, 33, 0, 9, 3, 0, {4}, M, 0, 80, 250, 45},
        EntryCase{52, 37, 0, 22, 5, 0, {0, 4, 10, 12, 14, 15, 18, 19}, T, 180, 0, 250, 110},
        EntryCase{53, 38, 0, 25, 5, 1, {0, 2, 4, 11, 12, 13, 20, 22}, T, 240, 0, 250, 125},
        EntryCase{54, 39, 39, 14, 0, 0, {}, N, 0, 0, 250, 70},
        EntryCase{56, 41, 41, 26, 0, 0, {}, N, 0, 0, 250, 130},
        EntryCase{60, 45, 0, 35, 5, 1, {6, 7, 8, 12, 16, 18, 21, 23, 27, 30}, N, 0, 0, 250, 175},
        EntryCase{61, 46, 46, 17, 0, 0, {}, N, 0, 0, 250, 85},
        EntryCase{68, 53, 53, 19, 0, 0, {}, N, 0, 0, 250, 95},
        // From 69 on through the default list.
        EntryCase{69, 16, 0, 12, 4, 0, {4, 10}, N, 0, 0, 250, 60},
        EntryCase{91, 54, 54, 16, 0, 0, {}, T, 90, 0, 250, 80},
        EntryCase{100, 55, 55, 30, 0, 0, {}, N, 0, 0, 250, 150}));

TEST(Catalogue, SeventyEntriesInOrder) {
  auto entries = CatalogueEntries();
  ASSERT_EQ(entries.size(), 70u);
  for (int n = kFirstEntry; n <= kLastEntry; ++n) {
    const LevelEntry* e = FindCatalogueEntry(n);
    ASSERT_NE(e, nullptr) << n;
    EXPECT_EQ(e->entry, n);
    // Comparing addresses shows that the lookup hands out the table's own element, at index n -
    // kFirstEntry. Entry 0, for example, sits at index 14. Other tests rely on this when they
    // compare entries by pointer.
    EXPECT_EQ(e, &entries[static_cast<size_t>(n - kFirstEntry)]);
  }
  // One step past either end of the range must give null, not a neighbouring element.
  EXPECT_EQ(FindCatalogueEntry(-15), nullptr);
  EXPECT_EQ(FindCatalogueEntry(56), nullptr);
}

TEST(Catalogue, FileEntriesAreExactlyTheTextResources) {
  std::set<int> files;
  for (const LevelEntry& e : CatalogueEntries())
    if (e.IsFileLevel()) {
      files.insert(e.fileLevel);
      // This also covers what the set hides: two entries naming the same file would collapse into
      // one element there, but they cannot both equal their own entry number.
      EXPECT_EQ(e.fileLevel, e.entry) << "file levels are numbered by entry";
    }
  // 45 is absent because that entry, played as level 60, is a generated board.
  std::set<int> expected = {39, 40, 41, 42, 43, 44, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55};
  EXPECT_EQ(files, expected);
}

TEST(Catalogue, LimitsOnlyWhereTheTypeUsesThem) {
  for (const LevelEntry& e : CatalogueEntries()) {
    EXPECT_NE(e.levelType, LevelType::TIME_MOVES) << e.entry;
    // Comparing two truth values tests both directions: a timed level must have a time above zero,
    // and a level of another type must not. The next line does the same for moves.
    EXPECT_EQ(e.levelTime > 0, e.levelType == LevelType::TIME) << e.entry;
    EXPECT_EQ(e.allowedMoves > 0, e.levelType == LevelType::MOVES) << e.entry;
    if (!e.IsFileLevel()) {
      // The layout code gives no board for a box with factor 0, nor for a generator other than 0
      // and 1, so such an entry could not be built.
      EXPECT_GE(e.factor, 1) << e.entry;
      EXPECT_TRUE(e.generator == 0 || e.generator == 1) << e.entry;
      // Generated boards pay 5 a cell, except level 22.
      EXPECT_EQ(RewardFor(e, e.totalTiles), e.entry == 7 ? 50 : 5 * e.totalTiles) << e.entry;
    }
  }
}

TEST(Catalogue, PerCellRewardFollowsTheCountItIsGiven) {
  // Entry 54 pays by the count passed in: 16 * 5 = 80 and 25 * 5 = 125. Entry 39 ignores the
  // count: 25 cells still pay 70, where 5 a cell would give 125.
  const LevelEntry* e54 = FindCatalogueEntry(54);
  ASSERT_NE(e54, nullptr);
  EXPECT_EQ(e54->rewardRule, RewardRule::PerCell);
  EXPECT_EQ(RewardFor(*e54, 16), 80);
  EXPECT_EQ(RewardFor(*e54, 25), 125);
  const LevelEntry* e39 = FindCatalogueEntry(39);
  EXPECT_EQ(RewardFor(*e39, 25), 70);
}

TEST(Catalogue, LevelNumbersMapToEntries) {
  struct Case { int level; std::optional<int> entry; };
  // Level 69 takes index 0 of this list and level 73 index 4, so level 74 runs off its end. The
  // values -15 and 56 lie just outside the catalogue on purpose.
  std::vector<int> random = {12, 54, -15, 56, -14};
  // The number lookup does not check that the entry exists: level 71 yields -15 as it stands in
  // the list. Rejecting it is left to EntryForLevel, which returns null for the same level further
  // down.
  for (Case c : {Case{1, -14}, Case{15, 0}, Case{54, 39}, Case{68, 53}, Case{69, 12}, Case{70, 54}, Case{71, -15},
                 Case{72, 56}, Case{73, -14}, Case{74, std::nullopt}, Case{0, std::nullopt},
                 Case{-3, std::nullopt}}) {
    EXPECT_EQ(EntryNumberForLevel(c.level, random), c.entry) << c.level;
  }
  // Level 69 with [12, ...] plays the board of level 27 with its reward.
  const LevelEntry* e = EntryForLevel(69, random);
  ASSERT_NE(e, nullptr);
  // Level 27 reaches entry 12 directly, as 27 - 15, and level 69 reaches it through the list, so
  // both must give the same pointer.
  EXPECT_EQ(e, EntryForLevel(27, random));
  EXPECT_EQ(RewardFor(*e, e->totalTiles), 75);
  // Out of range: no entry, so no board and the reward the level start set (0) stays.
  for (int level : {0, -1, 71, 72, 74, 1000}) EXPECT_EQ(EntryForLevel(level, random), nullptr) << level;
  // With an empty list the playable levels end at 68.
  EXPECT_EQ(EntryForLevel(69, {}), nullptr);
}

TEST(Catalogue, EveryLevelUpToMaxLevelHasAnEntry) {
  std::set<int> random(kDefaultRandomLevels.begin(), kDefaultRandomLevels.end());
  // The set drops duplicates, so equal sizes mean that no entry is listed twice.
  EXPECT_EQ(random.size(), kDefaultRandomLevels.size()) << "each entry once";
  // Levels 1 to 68 stop at entry 53, so entries 54 and 55 can be reached through this list alone.
  EXPECT_TRUE(random.count(54));
  EXPECT_TRUE(random.count(55));
  for (int level = 1; level <= kDefaultMaxLevel; ++level)
    EXPECT_NE(EntryForLevel(level, kDefaultRandomLevels), nullptr) << level;
  // Together with the loop this ties the two constants: the list must hold exactly one entry for
  // each level from 69 to kDefaultMaxLevel. Changing one means changing the other.
  EXPECT_EQ(EntryForLevel(kDefaultMaxLevel + 1, kDefaultRandomLevels), nullptr);
}

TEST(Catalogue, GeneratedBoardMatchesTheEntry) {
  const LevelEntry* e = FindCatalogueEntry(-2);  // level 13
  auto board = GeneratedBoard(*e);
  ASSERT_TRUE(board.has_value());
  EXPECT_EQ(board->size(), 9u);
  EXPECT_EQ((*board)[4].kind, CellKind::Stone);
  // Nine cells less the stone at index 4 and the empty cell at the end leave seven tiles.
  EXPECT_EQ(CountCells(*board, CellKind::Tile), 7);
  // A file level has no generator input, so the caller must read its text instead.
  EXPECT_FALSE(GeneratedBoard(*FindCatalogueEntry(39)).has_value());
}

}  // namespace
