// The hexagon and box layouts of generated boards, step for step as the build places the cells.
#include "board/logic/BoardLayout.h"

#include <algorithm>

namespace boardlogic {
namespace {

bool Contains(std::span<const int> list, int i) { return std::find(list.begin(), list.end(), i) != list.end(); }

// Runs the build loop: cell i is placed at the current (x, y), then `advance(i)` moves on. The last
// cell is the empty one and is placed without an advance after it.
template <typename Advance>
std::vector<BoardCell> Build(int totalTiles, std::span<const int> blockedCells, float& x, float& y, Advance advance) {
  std::vector<BoardCell> cells;
  if (totalTiles <= 0) return cells;
  cells.reserve(static_cast<size_t>(totalTiles));
  int num = 1;
  for (int i = 0; i < totalTiles; ++i) {
    if (i == totalTiles - 1) {
      cells.push_back({Vec3(x, y, 0), CellKind::Empty, 0});
      break;
    }
    if (Contains(blockedCells, i)) {
      cells.push_back({Vec3(x, y, 0), CellKind::Stone, 0});
    } else {
      cells.push_back({Vec3(x, y, 0), CellKind::Tile, num});
      ++num;
    }
    advance(i);
  }
  return cells;
}

}  // namespace

std::vector<BoardCell> CreateHexTilesLayout(int totalTiles, int factor, std::span<const int> blockedCells) {
  const int mid = factor;
  int rowCount = 0;
  int rowLimit = 1;
  int rowDir = 1;
  float x = -0.5f;
  float y = 0.0f;
  return Build(totalTiles, blockedCells, x, y, [&](int) {
    rowCount += 1;
    x += 1.0f;
    if (rowCount == rowLimit) {
      rowLimit += rowDir;
      // The direction turns only at a newly computed row length, so a factor the rows never reach
      // (1 or below included) keeps them growing: a triangle.
      if (rowLimit == 1 || rowLimit == mid) rowDir = -rowDir;
      x = -0.5f * static_cast<float>(rowLimit);
      // Summed as a float row by row, not multiplied: tile homes compare exactly with these values.
      y += kRowStep;
      rowCount = 0;
    }
  });
}

std::vector<BoardCell> CreateHexTilesBoxLayout(int totalTiles, int factor, std::span<const int> blockedCells) {
  if (factor < 1) return {};
  const int mid = factor;
  int rowCount = 0;
  float x = 0.5f;
  float y = 0.0f;
  return Build(totalTiles, blockedCells, x, y, [&](int i) {
    x += 1.0f;
    // i = 0 is skipped, so the first row holds one cell more than the others.
    if (i != 0 && (i + 1) % mid == 0) {
      rowCount += 1;
      x = (rowCount % 2 == 1) ? 1.0f : 0.5f;
      y += kRowStep;
    }
  });
}

std::optional<std::vector<BoardCell>> LayoutGeneratedBoard(int algoNum, int totalTiles, int factor,
                                                           std::span<const int> blockedCells) {
  if (algoNum == kHexagonLayout) return CreateHexTilesLayout(totalTiles, factor, blockedCells);
  if (algoNum == kBoxLayout && factor >= 1) return CreateHexTilesBoxLayout(totalTiles, factor, blockedCells);
  return std::nullopt;
}

int ShuffleJumpCount(int totalTiles) { return totalTiles > 0 ? 3 * totalTiles : 0; }

float ShuffleStepWait(int totalTiles) { return totalTiles > 0 ? static_cast<float>(1 / totalTiles) : 0.0f; }

bool ShufflePassTooTidy(int tilesHome, int tileCount) {
  if (tileCount <= 0) return false;
  if (tilesHome >= tileCount) return true;
  return tileCount >= 4 && 3 * tilesHome > tileCount;
}

}  // namespace boardlogic
