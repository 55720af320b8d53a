// The least number of slides that solves a small board, by breadth-first search over arrangements.
#pragma once
#include <optional>
#include <span>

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

}  // namespace boardlogic
