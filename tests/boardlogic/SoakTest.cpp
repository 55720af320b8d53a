// Soak run: every level resource and every catalogue board is well formed, on the lattice and fair.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "LevelFiles.h"
#include "board/logic/LevelCatalogue.h"
#include "board/logic/LevelText.h"
#include "board/logic/Solvability.h"

using namespace boardlogic;

namespace {

// The board a level plays, as the build would lay it out.
std::vector<BoardCell> BoardOf(const LevelEntry& e) {
  if (!e.IsFileLevel()) return GeneratedBoard(e).value_or(std::vector<BoardCell>{});
  std::string name = LevelResourceName(e.fileLevel);
  auto text = ReadLevelResource(std::to_string(e.fileLevel));
  if (!text) {
    ADD_FAILURE() << name << " missing";
    return {};
  }
  auto parsed = ParseLevelText(name, *text);
  if (!parsed.Ok()) ADD_FAILURE() << parsed.error->Message();
  return parsed.cells;
}

void ExpectFairBoard(const std::vector<BoardCell>& cells, const std::string& what) {
  ASSERT_GE(cells.size(), 3u) << what;
  EXPECT_EQ(cells.back().kind, CellKind::Empty) << what;
  EXPECT_EQ(CountCells(cells, CellKind::Empty), 1) << what;
  EXPECT_GE(CountCells(cells, CellKind::Tile), 2) << what;
  auto fault = FindLatticeFault(Positions(cells));
  EXPECT_FALSE(fault.has_value()) << what << ": cells " << fault->first << " and " << fault->second << " are "
                                  << fault->distance << " apart";
  Solvability s = CheckBoardSolvability(cells);
  EXPECT_EQ(s, Solvability::Solvable) << what << ": " << SolvabilityText(s);
  // Labels run 1, 2, 3, ... over the tiles.
  int next = 1;
  for (const BoardCell& c : cells)
    if (c.kind == CellKind::Tile) {
      EXPECT_EQ(c.label, next++) << what;
    }
}

TEST(Soak, EveryLevelResourceFile) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(LevelsDir())) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    SCOPED_TRACE("levels/" + name);
    // Resources are named by the bare number, as the game loads them.
    EXPECT_TRUE(!name.empty() && std::all_of(name.begin(), name.end(), ::isdigit) && name[0] != '0') << name;
    auto text = ReadLevelResource(name);
    ASSERT_TRUE(text.has_value());
    auto parsed = ParseLevelText("levels/" + name, *text);
    ASSERT_TRUE(parsed.Ok()) << parsed.error->Message();
    ExpectFairBoard(parsed.cells, "levels/" + name);
    // Written exactly as the authoring writer writes it: one line, no trailing separator.
    EXPECT_EQ(WriteLevelText(parsed.cells), *text);
    ++files;
  }
  EXPECT_GE(files, 16);
}

TEST(Soak, EveryCatalogueEntry) {
  for (const LevelEntry& e : CatalogueEntries()) {
    auto cells = BoardOf(e);
    ExpectFairBoard(cells, "entry " + std::to_string(e.entry));
    if (!e.IsFileLevel()) {
      EXPECT_EQ(static_cast<int>(cells.size()), e.totalTiles);
    } else if (e.rewardRule == RewardRule::Fixed) {
      // A fixed reward of a file board is 5 coins for each of its cells.
      EXPECT_EQ(e.rewardCoins, kCoinsPerCell * static_cast<int>(cells.size())) << "entry " << e.entry;
    }
  }
}

TEST(Soak, EveryLevelUpToMaxLevel) {
  for (int level = 1; level <= kDefaultMaxLevel; ++level) {
    const LevelEntry* e = EntryForLevel(level, kDefaultRandomLevels);
    ASSERT_NE(e, nullptr) << level;
    auto cells = BoardOf(*e);
    ASSERT_FALSE(cells.empty()) << level;
    EXPECT_GT(RewardFor(*e, static_cast<int>(cells.size())), 0) << level;
    // Boards fit the view: the camera is only sized by the width, so the height must fit too.
    auto frame = FrameBoard(cells);
    ASSERT_TRUE(frame.has_value());
    float top = -1e9f, bottom = 1e9f;
    for (const BoardCell& c : cells) {
      top = std::max(top, c.position.y);
      bottom = std::min(bottom, c.position.y);
    }
    EXPECT_LE(top - bottom + 1.0f, 2 * frame->orthographicSize) << "level " << level;
  }
}

}  // namespace
