// The logical board: positions read as cells, and the solvers' view of it, stones left out.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "board/logic/BoardState.h"

namespace {

using boardlogic::BoardState;

// A row of three cells and one below: tiles 1 and 2 on the first two, a stone on the third, the
// empty cell below. The background layer stands behind the tiles (z 2), as the build leaves it.
BoardState Row() {
  const Vec3 a{0, 0, 2}, b{1, 0, 2}, s{2, 0, 2}, e{0.5f, -0.86f, 2};
  BoardState st;
  st.cells = {a, b, s, e};
  st.tiles = {{{0, 0, 0}, {0, 0, 0}}, {{1, 0, 0}, {1, 0, 0}}};
  st.stones = {{{1002, 1000, 0}, {2, 0, 0}}};
  st.empty = {0.5f, -0.86f, 0};
  return st;
}

TEST(BoardState, CellsAreFoundByTheirPlaceOnTheBoardNotTheirDepth) {
  const BoardState st = Row();
  struct Case {
    const char* name;
    Vec3 p;
    float tolerance;
    int cell;
  } cases[] = {
      {"a tile's cell, seen from the tile layer", {1, 0, 0}, 0.05f, 1},
      {"the empty cell", {0.5f, -0.86f, 0}, 0.05f, 3},
      {"a hair off a cell", {2.02f, 0.01f, 0}, 0.05f, 2},
      {"further off than the tolerance", {2.2f, 0, 0}, 0.05f, -1},
      {"a stone's home, kept off the board", {1002, 1000, 0}, 0.05f, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(st.CellOf(c.p, c.tolerance), c.cell) << c.name;
}

TEST(BoardState, TheSolversSeeTheTilesAndTheEmptyCellOnly) {
  struct Case {
    const char* name;
    std::function<void(BoardState&)> change;
    std::optional<std::vector<int>> at;  // over tile 1's home, tile 2's, then the empty cell's
  } cases[] = {
      {"solved, the stone a wall", [](BoardState&) {}, std::vector<int>{0, 1, -1}},
      {"tile 1 slid down into the empty cell",
       [](BoardState& s) {
         s.tiles[0].at = {0.5f, -0.86f, 0};
         s.empty = {0, 0, 0};
       },
       std::vector<int>{-1, 1, 0}},
      {"a broken stone moved onto tile 1's home is not a tile to them",
       [](BoardState& s) {
         s.stones[0].broken = true;
         s.stones[0].at = {0, 0, 0};
         s.tiles[0].at = {0.5f, -0.86f, 0};
         s.empty = {2, 0, 0};
       },
       std::nullopt},
      {"two tiles on one cell",
       [](BoardState& s) { s.tiles[1].at = s.tiles[0].at; },
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardState st = Row();
    c.change(st);
    auto board = st.Slides();
    ASSERT_EQ(board.has_value(), c.at.has_value());
    if (!board) continue;
    EXPECT_EQ(board->at, *c.at);
    ASSERT_EQ(board->cells.size(), 3u) << "the stone's cell is not one of theirs";
  }
}

}  // namespace
