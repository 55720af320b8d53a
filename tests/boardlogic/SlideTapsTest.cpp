// The solver's taps: they solve the board in the fewest slides, and the game's positions become its input.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "board/logic/BoardLayout.h"
#include "board/logic/HexLattice.h"
#include "board/logic/SlideSolver.h"
#include "boardlogic/Arrangements.h"

using namespace boardlogic;
using namespace boardlogic::arrangements;

namespace {

// A triangle of three cells: tile 0 on (-0.5, 0), tile 1 on (-1, -0.86), empty home (0, -0.86).
const std::vector<Vec3> kTriangle = {{-0.5f, 0, 0}, {-1, -0.86f, 0}, {0, -0.86f, 0}};

// Keeps just the positions of a box layout built without stones. Their order is kept too, because
// an arrangement refers to cells by their index in this list.
std::vector<Vec3> Box(int count, int factor) {
  std::vector<Vec3> out;
  for (const BoardCell& c : CreateHexTilesBoxLayout(count, factor, {})) out.push_back(c.position);
  return out;
}

TEST(SlideTapsTest, TheTapsSolveTheBoardInTheLeastSlides) {
  // The entry at[i] is the tile on cell i, or -1 for the empty cell; the board is solved when tile
  // i is on cell i and the last cell is empty. A want of -1 means the length is not known
  // beforehand.
  struct Case {
    const char* name;
    std::vector<Vec3> cells;
    std::vector<int> at;
    int want;
  };
  const std::vector<Vec3> box9 = Box(9, 3), box6 = Box(6, 1);
  // In the exchange case {1, 0, -1} becomes {-1, 0, 1}, then {0, -1, 1}, then {0, 1, -1}, which
  // makes three slides. In the row case tile 6 moves from cell 7 to 6, then tile 7 from cell 8 to
  // 7.
  std::vector<Case> cases = {
      {"solved: no taps", kTriangle, {0, 1, -1}, 0},
      {"one slide away", kTriangle, {-1, 1, 0}, 1},
      {"exchanged tiles go round the triangle", kTriangle, {1, 0, -1}, 3},
      {"nine cells, the empty cell two slides along its row", box9, {0, 1, 2, 3, 4, 5, -1, 6, 7}, 2},
  };
  for (unsigned seed = 1; seed <= 6; ++seed) {
    cases.push_back({"a shuffled nine-cell box", box9, Scrambled(box9, 25, seed), -1});
    cases.push_back({"a shuffled six-cell line", box6, Scrambled(box6, 9, seed), -1});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto taps = ShortestSlideTaps(c.cells, c.at, 60);
    ASSERT_TRUE(taps.has_value());
    auto after = Play(c.cells, c.at, *taps);
    ASSERT_TRUE(after.has_value()) << "a tap that cannot slide";
    EXPECT_EQ(*after, Solved(c.cells.size()));
    // Whatever the search meets in the middle, the count is the shortest one.
    EXPECT_EQ(ShortestSlideSolution(c.cells, c.at, 60), static_cast<int>(taps->size()));
    if (c.want >= 0) {
      EXPECT_EQ(static_cast<int>(taps->size()), c.want);
    }
    // One slide fewer than the taps is never enough.
    if (!taps->empty()) {
      // The limit is inclusive: a board that needs 3 slides gets no answer with a limit of 2. A
      // solved board is skipped, as its limit would be -1.
      EXPECT_EQ(ShortestSlideTaps(c.cells, c.at, static_cast<int>(taps->size()) - 1), std::nullopt);
    }
  }
}

// Tiles on a path cannot pass each other, so the order 1, 0 never becomes 0, 1. The eleven-cell
// board is one slide from solved, so it is its size and not the limit of 50 that rules it out.
TEST(SlideTapsTest, NoTapsForABoardOutsideTheSearch) {
  const std::vector<Vec3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  std::vector<Vec3> p11(11);
  for (int i = 0; i < 11; ++i) p11[static_cast<size_t>(i)] = Vec3(static_cast<float>(i), 0, 0);
  const struct {
    const char* name;
    std::vector<Vec3> cells;
    std::vector<int> at;
  } cases[] = {
      {"exchanged tiles on a path cannot be solved", line, {1, 0, -1}},
      {"two empty cells", kTriangle, {-1, -1, 0}},
      {"more cells than the search takes", p11, {0, 1, 2, 3, 4, 5, 6, 7, 8, -1, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShortestSlideTaps(c.cells, c.at, 50), std::nullopt);
  }
}

TEST(SlideTapsTest, TheGamesPositionsBecomeCellsAndAnArrangement) {
  // The triangle with tile 0 slid into the empty cell: its home is now empty.
  const Vec3 a = kTriangle[0], b = kTriangle[1], hole = kTriangle[2];
  const Vec3 nearA = a + Vec3(0.004f, -0.003f, 0);
  // homes[i] and now[i] belong to the same tile i, and empty is where the empty cell is at the
  // moment.
  struct Case {
    const char* name;
    std::vector<Vec3> homes, now;
    Vec3 empty;
    std::optional<std::vector<int>> at;  // over cells homes..., then the spare cell `hole`
  };
  // With tile 0 in the hole, the empty cell is at a, so cell 0 holds -1 and the spare cell 2 holds
  // tile 0. The point (5, 5) fails because the hole is already one cell without a home, and a
  // board has room for just one.
  const Case cases[] = {
      {"solved", {a, b}, {a, b}, hole, std::vector<int>{0, 1, -1}},
      {"tile 0 slid into the empty cell", {a, b}, {hole, b}, a, std::vector<int>{-1, 1, 0}},
      {"positions a hair apart are one cell", {a, b}, {hole, b}, nearA, std::vector<int>{-1, 1, 0}},
      {"two tiles on one cell", {a, b}, {a, a}, hole, std::nullopt},
      {"two tiles with one home", {a, a}, {a, hole}, b, std::nullopt},
      {"the empty cell on a tile", {a, b}, {a, b}, a, std::nullopt},
      {"two cells that are nobody's home", {a, b}, {hole, b}, Vec3(5, 5, 0), std::nullopt},
      {"more homes than tiles", {a, b}, {a}, hole, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto board = BoardFromPositions(c.homes, c.now, c.empty);
    ASSERT_EQ(board.has_value(), c.at.has_value());
    // Past this line c.at holds a value too, since the assertion above made both agree.
    if (!board) continue;
    EXPECT_EQ(board->at, *c.at);
    ASSERT_EQ(board->cells.size(), 3u);
    // Cells come in the order of the homes with the spare one last, which is the numbering the
    // solver's solved arrangement relies on.
    EXPECT_EQ(board->cells[0], a);
    EXPECT_EQ(board->cells[1], b);
    EXPECT_EQ(board->cells[2], hole) << "the empty cell goes home to the one cell no tile calls home";
  }
}

}  // namespace
