// Test fixture: shuffles of campaign boards of 11 to 16 free cells and the least slides that solve them.
#pragma once
#include <vector>

// Each minimum was found once, by a slow exact search kept outside the game: iterative
// deepening over databases of five tiles and the empty cell's exact cell (17 MB at 16 cells),
// with no automaton, no memory of arrangements and no node budget. It shares no code with the
// search it checks beyond the board's neighbour lists. The arrangements are written out here
// (tile on each cell, -1 for the empty cell), so the fixture does not depend on a random source.
struct ParMinimum {
  int entry;  // the catalogue entry whose board it is
  std::vector<int> at;
  int minimum;
};

inline const std::vector<ParMinimum>& ParMinima() {
  static const std::vector<ParMinimum> minima = {
      {18, {3, 4, 1, 2, 6, -1, 0, 9, 8, 7, 5}, 57},
      {22, {9, 8, 10, 6, 7, 4, 2, 3, 0, -1, 5, 1}, 52},
      {29, {3, 10, 6, 1, 0, 4, 2, -1, 7, 9, 5, 8}, 36},
      {0, {7, 10, 0, 6, 2, 1, -1, 9, 8, 4, 11, 3, 5}, 28},
      {51, {-1, 11, 9, 7, 2, 4, 1, 6, 3, 0, 5, 8, 10}, 55},
      {7, {1, 2, 11, 0, 9, 3, 5, 12, 10, -1, 7, 4, 8, 6}, 60},
      {6, {1, 8, 2, 3, 7, 4, -1, 0, 12, 10, 5, 6, 9, 11}, 46},
      {42, {3, 1, 4, 0, 10, 2, 6, 9, 13, 14, 11, 5, -1, 12, 8, 7}, 39},
      {42, {0, 3, 7, 10, 5, 8, 1, -1, 2, 11, 6, 4, 14, 9, 13, 12}, 41},
      {53, {2, 5, 14, 9, 0, 8, 7, 3, 4, -1, 6, 1, 12, 10, 11, 13}, 49},
      {30, {3, 7, 10, 13, 1, -1, 0, 11, 8, 12, 5, 14, 4, 9, 2, 6}, 66},
  };
  return minima;
}
