// Arrangements for the solver tests: the solved board, a scramble by real slides, and taps played
// as the game plays them. An arrangement holds each cell's tile, -1 for the empty cell.
#pragma once
#include <algorithm>
#include <optional>
#include <random>
#include <vector>

#include "board/logic/HexLattice.h"

namespace boardlogic::arrangements {

// Every tile home, the empty cell last.
inline std::vector<int> Solved(size_t n) {
  std::vector<int> at;
  for (size_t c = 0; c + 1 < n; ++c) at.push_back(static_cast<int>(c));
  at.push_back(-1);
  return at;
}

// Any arrangement at all, as the game's shuffle jumps tiles anywhere.
inline std::vector<int> RandomArrangement(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<int> at = Solved(n);
  std::shuffle(at.begin(), at.end(), rng);
  return at;
}

// `slides` random slides away from solved, never straight back: solvable in at most `slides`.
inline std::vector<int> Scrambled(const std::vector<Vec3>& cells, int slides, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<int> at = Solved(cells.size());
  int empty = static_cast<int>(cells.size()) - 1, last = -1;
  for (int i = 0; i < slides; ++i) {
    std::vector<int> near;
    for (size_t c = 0; c < cells.size(); ++c)
      if (static_cast<int>(c) != empty && static_cast<int>(c) != last &&
          IsNeighbour(cells[c], cells[static_cast<size_t>(empty)]))
        near.push_back(static_cast<int>(c));
    int pick = near[rng() % near.size()];
    std::swap(at[static_cast<size_t>(pick)], at[static_cast<size_t>(empty)]);
    last = empty;
    empty = pick;
  }
  return at;
}

// Plays the taps as the game would: each tapped tile must stand next to the empty cell. Returns
// the arrangement after them, or nullopt at the first tap that could not slide.
inline std::optional<std::vector<int>> Play(const std::vector<Vec3>& cells, std::vector<int> at,
                                            const std::vector<int>& taps) {
  for (int tile : taps) {
    int from = -1, empty = -1;
    for (size_t c = 0; c < at.size(); ++c) {
      if (at[c] == tile) from = static_cast<int>(c);
      if (at[c] == -1) empty = static_cast<int>(c);
    }
    if (from < 0 || empty < 0 || !IsNeighbour(cells[static_cast<size_t>(from)], cells[static_cast<size_t>(empty)]))
      return std::nullopt;
    std::swap(at[static_cast<size_t>(from)], at[static_cast<size_t>(empty)]);
  }
  return at;
}

}  // namespace boardlogic::arrangements
