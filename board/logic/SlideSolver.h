// The least slides that solve a small board, and which tiles to tap, by breadth-first search over arrangements.
#pragma once
#include <optional>
#include <span>
#include <vector>

#include "platform/Vec3.h"

namespace boardlogic {

// Boards with more free cells than this are not searched (10! arrangements already).
inline constexpr int kMaxSolverCells = 10;

// `cells` are the free cells of a board (stones left out); tile k belongs on cells[k] for
// k < n - 1 and the last cell is where the empty cell belongs when the board is solved.
// `at[c]` is the tile now on cell c, or -1 for the empty cell. A slide moves a tile on a
// neighbour of the empty cell (IsNeighbour) into it.
// Returns the least number of slides that puts every tile home when it is at most `maxMoves`;
// nullopt when more are needed, when the arrangement is malformed, or when the board has more
// than kMaxSolverCells free cells.
std::optional<int> ShortestSlideSolution(std::span<const Vec3> cells, std::span<const int> at, int maxMoves);

// The same search, giving the tiles to tap one after another (tile numbers as in `at`), each tap
// sliding that tile into the empty cell; empty for a solved board.
std::optional<std::vector<int>> ShortestSlideTaps(std::span<const Vec3> cells, std::span<const int> at, int maxMoves);

// A board in the solver's terms.
struct SlideBoard {
  std::vector<Vec3> cells;
  std::vector<int> at;
};

// The board the game holds as tile k's home `homes[k]` and the cell it stands on `now[k]`, with
// the empty cell at `empty`: the cells are the homes in tile order, then the one cell in use that
// is nobody's home. nullopt when the positions do not make one such board. Positions within
// 0.01 of each other are the same cell.
std::optional<SlideBoard> BoardFromPositions(std::span<const Vec3> homes, std::span<const Vec3> now, const Vec3& empty);

}  // namespace boardlogic
