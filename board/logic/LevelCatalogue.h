// The level catalogue: board, limits, skip cost and reward of every entry, and level -> entry lookup.
#pragma once
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "board/logic/HexLattice.h"
#include "board/logic/LevelType.h"

namespace boardlogic {

inline constexpr int kFirstEntry = -14;
inline constexpr int kLastEntry = 55;
inline constexpr int kEntryCount = kLastEntry - kFirstEntry + 1;  // 70
inline constexpr int kLastFixedLevel = 68;   // levels 1..68 use entry level - 15
inline constexpr int kFirstRandomLevel = 69; // from here on through randomLevels
inline constexpr int kDefaultMaxLevel = 100;
inline constexpr int kCoinsPerCell = 5;
inline constexpr int kDefaultSkipCost = 250;

enum class RewardRule {
  Fixed,    // rewardCoins as written (file entries 39..53, and entry 7's 50 coins)
  PerCell,  // 5 x the board's cell count: generated entries, and file entries 54 and 55
};

struct LevelEntry {
  int entry = 0;
  // Generated boards: cell count (totalTiles), shape factor, generator 0/1 and stone indices.
  int totalTiles = 0;
  int factor = 0;
  int generator = 0;
  std::vector<int> stones;
  // File boards: the resource number n of "levels/n"; 0 for a generated board.
  int fileLevel = 0;
  LevelType levelType = LevelType::NONE;
  float levelTime = 0;   // seconds, TIME levels only
  int allowedMoves = 0;  // MOVES levels only
  int levelCost = kDefaultSkipCost;
  RewardRule rewardRule = RewardRule::Fixed;
  int rewardCoins = 0;  // the table's number; 0 for entries 54 and 55, whose board size is in their file

  bool IsFileLevel() const { return fileLevel != 0; }
  bool WritesTime() const { return levelType == LevelType::TIME || levelType == LevelType::TIME_MOVES; }
  bool WritesMoves() const { return levelType == LevelType::MOVES || levelType == LevelType::TIME_MOVES; }
};

// All 70 entries, ordered by entry number from -14 to 55.
std::span<const LevelEntry> CatalogueEntries();
// The entry of that number, or nullptr outside -14..55.
const LevelEntry* FindCatalogueEntry(int entry);
// Level 1..68 -> level - 15; level >= 69 -> randomLevels[level - 69]. nullopt for a level of 0 or
// less, or past the end of randomLevels. The number returned may still lie outside the catalogue.
std::optional<int> EntryNumberForLevel(int level, std::span<const int> randomLevels);
// The entry a level plays, or nullptr: then no board is built and the reward stays 0.
const LevelEntry* EntryForLevel(int level, std::span<const int> randomLevels);

// The coins the entry pays, given the board's cell count as the build has set it (for a file
// board: the number of cells the file holds).
int RewardFor(const LevelEntry& entry, int totalTiles);

// The cells of a generated entry's board; nullopt for a file entry (or a bad generator).
std::optional<std::vector<BoardCell>> GeneratedBoard(const LevelEntry& entry);

// Entries for levels 69 to 100, easier to harder, ending with the two entries only reached here.
inline constexpr std::array<int, kDefaultMaxLevel - kLastFixedLevel> kDefaultRandomLevels = {
    16, 34, 27, 14, 39, 12, 22, 51, 28, 18, 42, 48, 52, 29, 46, 47,
    49, 53, 23, 30, 43, 50, 54, 37, 25, 36, 20, 38, 40, 41, 45, 55,
};

}  // namespace boardlogic
