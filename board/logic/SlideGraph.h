// A board in the exact solvers' terms: the free cells' neighbour lists and an arrangement checked and packed into cell values.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/Vec3.h"

namespace boardlogic {

// The solvers take the same input as the slide solver: `cells` with tile k's home cells[k] and
// the empty cell's home last, `at[c]` the tile on cell c or -1 for the empty cell. Inside they
// hold the empty cell as value n - 1, so the solved arrangement is value c on cell c.
struct SlideGraph {
  int n = 0;
  std::vector<std::vector<int>> neighbours;  // per cell, the neighbouring cells in cell order
  // Cell to cell distance in slides of one tile through free cells; -1 where none leads.
  std::vector<std::vector<int>> distance;

  // nullopt for a board without cells.
  static std::optional<SlideGraph> Of(std::span<const Vec3> cells);
  // The cell values of `at` (empty as n - 1), or nullopt when `at` is not one arrangement of
  // this board: wrong size, a tile out of range or twice, not exactly one empty cell.
  std::optional<std::vector<int>> Values(std::span<const int> at) const;
  // The tile on cell c as the caller numbers it: -1 for the empty cell.
  int TileOf(int value) const { return value == n - 1 ? -1 : value; }
  // Summed slides every tile needs to reach its home on its own; a lower bound on the slides
  // that solve the board. -1 when some tile cannot reach home at all.
  int HomeDistance(std::span<const int> values) const;
};

}  // namespace boardlogic
