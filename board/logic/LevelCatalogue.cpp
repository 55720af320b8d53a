// The level catalogue as one table, and the lookup from level number to entry.
#include "board/logic/LevelCatalogue.h"

#include "board/logic/BoardLayout.h"

namespace boardlogic {
namespace {

// These aliases keep a table row on one line, and Gen compares its type with T and M to pick the
// limit field it fills.
constexpr LevelType N = LevelType::NONE;
constexpr LevelType T = LevelType::TIME;
constexpr LevelType M = LevelType::MOVES;

// A generated board. `limit` is seconds for TIME, moves for MOVES, unused otherwise.
LevelEntry Gen(int entry, int cells, int factor, int generator, std::vector<int> stones, LevelType type,
               int limit, int cost, int reward) {
  LevelEntry e;
  e.entry = entry;
  e.totalTiles = cells;
  e.factor = factor;
  e.generator = generator;
  e.stones = std::move(stones);
  e.levelType = type;
  // At most one of the two limit fields is set from limit; with N both stay 0.
  if (type == T) e.levelTime = static_cast<float>(limit);
  if (type == M) e.allowedMoves = limit;
  e.levelCost = cost;
  // 5 coins a cell unless the table says otherwise.
  e.rewardRule = reward == kCoinsPerCell * cells ? RewardRule::PerCell : RewardRule::Fixed;
  // The number is stored under either rule, but RewardFor reads it only for Fixed. Row 6 has 16
  // cells and 80 coins, 5 x 16, so it is PerCell; row 7 has 16 cells and 50 coins, so it is Fixed.
  e.rewardCoins = reward;
  return e;
}

// A board read from "levels/<entry>". A reward of 0 means 5 coins per cell of the file's board.
LevelEntry File(int entry, LevelType type, int limit, int cost, int reward) {
  // The cell count is passed as 0 because it is known only once the board's file is read, so
  // totalTiles stays 0 in the entry and callers must supply the real count to RewardFor.
  LevelEntry e = Gen(entry, 0, 0, 0, {}, type, limit, cost, reward);
  // IsFileLevel tests this for non-zero, so a file row needs an entry number other than 0.
  e.fileLevel = entry;
  // Row 39 writes 70 and is Fixed; row 54 writes 0 and is PerCell, paid by the count passed to
  // RewardFor.
  e.rewardRule = reward == 0 ? RewardRule::PerCell : RewardRule::Fixed;
  return e;
}

// The table is built on the first call and lives until the program ends, so the pointers and spans
// handed out from it stay valid, and since it is const, no caller can change a row through them.
const std::vector<LevelEntry>& Table() {
  // Rows must run from kFirstEntry to kLastEntry in steps of one, with no gap or duplicate:
  // FindCatalogueEntry finds a row by its position and does not check the row's own number. A new
  // row at either end needs the matching constant in the header changed too.
  static const std::vector<LevelEntry> table = {
      //  entry cells factor gen stones                          type limit cost reward
      Gen(-14, 4, 2, 0, {}, N, 0, 250, 20),
      Gen(-13, 5, 1, 0, {}, N, 0, 250, 25),
      Gen(-12, 6, 1, 0, {}, N, 0, 250, 30),
      Gen(-11, 7, 3, 0, {}, N, 0, 250, 35),
      Gen(-10, 8, 1, 0, {}, N, 0, 250, 40),
      Gen(-9, 9, 1, 0, {}, N, 0, 250, 45),
      Gen(-8, 5, 1, 0, {}, T, 30, 250, 25),
      Gen(-7, 5, 1, 0, {}, M, 10, 250, 25),
      Gen(-6, 6, 1, 0, {}, T, 30, 250, 30),
      Gen(-5, 7, 3, 0, {}, T, 45, 250, 35),
      Gen(-4, 8, 3, 0, {}, T, 60, 250, 40),
      Gen(-3, 10, 1, 0, {}, N, 0, 250, 50),
      Gen(-2, 9, 1, 0, {4}, N, 0, 250, 45),
      Gen(-1, 12, 1, 0, {}, N, 0, 250, 60),
      Gen(0, 13, 1, 0, {}, N, 0, 250, 65),
      Gen(1, 9, 1, 0, {}, N, 0, 250, 45),
      Gen(2, 9, 1, 0, {}, N, 0, 250, 45),
      Gen(3, 5, 3, 1, {}, N, 0, 250, 25),
      Gen(4, 10, 5, 0, {}, N, 0, 250, 50),
      Gen(5, 9, 3, 0, {4}, N, 0, 250, 45),
      Gen(6, 16, 4, 0, {4, 11}, N, 0, 250, 80),
      Gen(7, 16, 4, 0, {7, 8}, N, 0, 250, 50),  // pays 50, not 5 per cell
      Gen(8, 9, 3, 1, {4}, N, 0, 250, 45),
      Gen(9, 12, 3, 1, {4, 9}, N, 0, 250, 60),
      Gen(10, 10, 5, 0, {4}, N, 0, 250, 50),
      Gen(11, 9, 4, 0, {4}, N, 0, 250, 45),
      Gen(12, 15, 7, 0, {4, 12}, N, 0, 250, 75),
      Gen(13, 21, 10, 0, {4, 11, 13}, N, 0, 250, 105),
      Gen(14, 14, 7, 0, {4, 6, 9, 10}, N, 0, 250, 70),
      Gen(15, 16, 4, 0, {4, 6, 9, 11}, N, 0, 150, 80),  // skips for 150
      Gen(16, 12, 4, 0, {4, 10}, N, 0, 250, 60),
      Gen(17, 9, 4, 0, {4, 6}, N, 0, 250, 45),
      Gen(18, 16, 4, 0, {0, 4, 6, 9, 11}, N, 0, 250, 80),
      Gen(19, 25, 5, 0, {4, 11, 13, 20}, N, 0, 250, 125),
      Gen(20, 25, 5, 0, {7, 8, 16, 17}, N, 0, 250, 125),
      Gen(21, 15, 4, 1, {5, 13}, N, 0, 250, 75),
      Gen(22, 15, 4, 1, {3, 9, 10}, N, 0, 250, 75),
      Gen(23, 20, 4, 1, {5, 7, 8, 11, 13, 15}, N, 0, 250, 100),
      Gen(24, 25, 5, 1, {6, 7, 9, 16, 17, 19}, N, 0, 250, 125),
      Gen(25, 23, 4, 1, {5, 7, 13, 15, 21}, N, 0, 250, 115),
      Gen(26, 12, 3, 1, {4, 9}, T, 250, 300, 60),  // skips for 300
      Gen(27, 12, 4, 1, {5, 6}, T, 90, 250, 60),
      Gen(28, 15, 3, 1, {4, 10}, T, 90, 250, 75),
      Gen(29, 15, 7, 0, {4, 10, 12}, T, 90, 250, 75),
      Gen(30, 20, 5, 1, {6, 7, 15, 17}, T, 150, 250, 100),
      Gen(31, 6, 3, 0, {}, M, 15, 250, 30),
      Gen(32, 9, 3, 1, {}, M, 30, 250, 45),
      Gen(33, 9, 3, 0, {4}, M, 80, 250, 45),
      Gen(34, 12, 3, 1, {4, 7}, N, 0, 250, 60),
      Gen(35, 24, 4, 1, {5, 7, 9, 14, 16, 18}, N, 0, 250, 120),
      Gen(36, 24, 3, 1, {5, 7, 14, 19}, N, 0, 250, 120),
      Gen(37, 22, 5, 0, {0, 4, 10, 12, 14, 15, 18, 19}, T, 180, 250, 110),
      Gen(38, 25, 5, 1, {0, 2, 4, 11, 12, 13, 20, 22}, T, 240, 250, 125),
      File(39, N, 0, 250, 70),
      File(40, N, 0, 250, 130),
      File(41, N, 0, 250, 130),
      File(42, N, 0, 250, 80),
      File(43, N, 0, 250, 105),
      File(44, N, 0, 250, 80),
      Gen(45, 35, 5, 1, {6, 7, 8, 12, 16, 18, 21, 23, 27, 30}, N, 0, 250, 175),
      File(46, N, 0, 250, 85),
      File(47, N, 0, 250, 85),
      File(48, N, 0, 250, 80),
      File(49, N, 0, 250, 90),
      File(50, N, 0, 250, 105),
      File(51, N, 0, 250, 75),
      File(52, N, 0, 250, 80),
      File(53, N, 0, 250, 95),
      File(54, T, 90, 250, 0),  // 5 per cell of its file
      File(55, N, 0, 250, 0),   // 5 per cell of its file
  };
  return table;
}

}  // namespace

std::span<const LevelEntry> CatalogueEntries() { return Table(); }

const LevelEntry* FindCatalogueEntry(int entry) {
  // The range is checked before the subtraction is cast: entry -15 would give -1, which as size_t
  // is a huge index.
  if (entry < kFirstEntry || entry > kLastEntry) return nullptr;
  // Entry -14 is at index 0, entry 0 at index 14 and entry 55 at index 69, the last row.
  return &Table()[static_cast<size_t>(entry - kFirstEntry)];
}

std::optional<int> EntryNumberForLevel(int level, std::span<const int> randomLevels) {
  if (level <= 0) return std::nullopt;
  // Level 1 gives entry -14, level 15 gives 0 and level 68 gives 53, so the fixed levels stay
  // inside the table.
  if (level <= kLastFixedLevel) return level - 15;
  // The level is at least 69 here, so the difference cannot be negative. With the 32 default
  // numbers, level 69 reads index 0 and level 100 reads index 31; level 101 gives 32 and ends in
  // nullopt below.
  size_t index = static_cast<size_t>(level - kFirstRandomLevel);
  if (index >= randomLevels.size()) return std::nullopt;
  return randomLevels[index];
}

const LevelEntry* EntryForLevel(int level, std::span<const int> randomLevels) {
  std::optional<int> entry = EntryNumberForLevel(level, randomLevels);
  // There are two ways to nullptr: the level has no entry number, or its number from randomLevels
  // lies outside the table.
  return entry ? FindCatalogueEntry(*entry) : nullptr;
}

int RewardFor(const LevelEntry& entry, int totalTiles) {
  // A per-cell entry ignores its stored coins, so totalTiles must be final before this is called:
  // 20 cells pay 100. A fixed entry ignores totalTiles.
  return entry.rewardRule == RewardRule::PerCell ? kCoinsPerCell * totalTiles : entry.rewardCoins;
}

std::optional<std::vector<BoardCell>> GeneratedBoard(const LevelEntry& entry) {
  // A file entry carries 0 cells and no stones, so there is nothing for the generator to lay out.
  if (entry.IsFileLevel()) return std::nullopt;
  return LayoutGeneratedBoard(entry.generator, entry.totalTiles, entry.factor, entry.stones);
}

}  // namespace boardlogic
