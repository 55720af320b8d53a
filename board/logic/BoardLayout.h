// The two generated board layouts (hexagon and box) as plain functions of size, shape factor and stones.
#pragma once
#include <optional>
#include <span>
#include <vector>

#include "board/logic/HexLattice.h"

namespace boardlogic {

inline constexpr int kHexagonLayout = 0;  // CreateHexTiles
inline constexpr int kBoxLayout = 1;      // CreateHexTilesBox

// The cells of a hexagon-layout board, in build order: rows of 1, 2, 3, ... cells up to a row of
// `factor` cells, then shrinking to 1 and growing again; every row centred on x -0.5.
// A blocked index becomes a stone unless it is the last cell, which is always the empty cell.
// Blocked indices out of range are ignored, repeats act once. totalTiles <= 0 gives no cells.
std::vector<BoardCell> CreateHexTilesLayout(int totalTiles, int factor, std::span<const int> blockedCells);

// The cells of a box-layout board: rows of `factor` cells (the first row has one more, because
// the row test skips cell 0), even rows from x 0.5, odd rows from x 1.0.
// factor < 1 gives no cells.
std::vector<BoardCell> CreateHexTilesBoxLayout(int totalTiles, int factor, std::span<const int> blockedCells);

// Dispatch on the generator number: 0 hexagon, 1 box. nullopt when the generator number is
// neither, or the box layout is asked for with factor < 1: the build must then build nothing.
std::optional<std::vector<BoardCell>> LayoutGeneratedBoard(int algoNum, int totalTiles, int factor,
                                                           std::span<const int> blockedCells);

// Jumps of one shuffle pass: three per cell of the board, stones and the empty cell counted.
int ShuffleJumpCount(int totalTiles);
// The wait after each jump: 1 / totalTiles in integer division, so 0 s (next frame) for every
// board of two cells or more; 0 for a count of 0 or less instead of dividing by zero.
float ShuffleStepWait(int totalTiles);
// Whether a shuffle pass that leaves `tilesHome` of `tileCount` movable tiles home must be run
// again: always when every tile is home, and on boards of four or more tiles also when more
// than a third are, so that a board never looks nearly solved.
bool ShufflePassTooTidy(int tilesHome, int tileCount);

}  // namespace boardlogic
