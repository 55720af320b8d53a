// The hexagonal board lattice: cells, the neighbour test, bounds and camera framing of a board.
#pragma once
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Vec3.h"

namespace boardlogic {

// Cells of a row are 1.0 apart, rows 0.86 apart going down, neighbouring rows shifted by half.
inline constexpr float kCellStep = 1.0f;
inline constexpr float kRowStep = -0.86f;
// A neighbour lies within 1.0 and any other cell 1.72 or more away, so 1.5 splits the two.
inline constexpr float kNeighbourDistance = 1.5f;
inline constexpr float kCameraZ = -10.0f;
inline constexpr float kMinOrthographicSize = 5.0f;

enum class CellKind { Tile, Stone, Empty };

// One cell of a board in build order.
struct BoardCell {
  Vec3 position;
  CellKind kind = CellKind::Tile;
  int label = 0;  // tile number from 1 in build order; 0 for stones and the empty cell
  bool operator==(const BoardCell&) const = default;
};

// The text of a cell's label (tile and background): the number, or "" for stones and the empty cell.
std::string CellLabel(const BoardCell& cell);

bool IsNeighbour(const Vec3& a, const Vec3& b);

int CountCells(std::span<const BoardCell> cells, CellKind kind);
std::vector<Vec3> Positions(std::span<const BoardCell> cells);
// Positions of the cells a tile can stand on: movable tiles and the empty cell, stones excluded.
std::vector<Vec3> FreePositions(std::span<const BoardCell> cells);
// The empty cell: the last cell in build order; nullopt for a board without cells.
std::optional<Vec3> EmptyCell(std::span<const BoardCell> cells);

struct CameraFrame {
  Vec3 position;  // centre of the bounds, z kCameraZ
  float orthographicSize = kMinOrthographicSize;
  bool operator==(const CameraFrame&) const = default;
};

// Running bounds of a build. The build frames the camera after every cell it places, so the
// view pans and widens while the board grows; feed each cell to Include, then read Frame.
struct BoardBounds {
  // Start at the largest finite float and its negative, as the build does.
  float minX = std::numeric_limits<float>::max();
  float maxX = -std::numeric_limits<float>::max();
  float minY = std::numeric_limits<float>::max();
  float maxY = -std::numeric_limits<float>::max();

  void Include(const Vec3& p);
  bool Empty() const { return minX > maxX; }
  // Centre of the bounds and max(width * 1.2, 5): only the width sets the size.
  // nullopt before the first cell (the camera stays where it was).
  std::optional<CameraFrame> Frame() const;
};

// The camera framing after the last cell of a whole board.
std::optional<CameraFrame> FrameBoard(std::span<const BoardCell> cells);

// Two cells that are neither neighbours (about 1.0 apart) nor 1.72 or more apart.
struct LatticeFault {
  int first = 0;
  int second = 0;
  float distance = 0;
};
// Checks every pair of positions; the first offending pair, or nullopt when all are on the lattice.
std::optional<LatticeFault> FindLatticeFault(std::span<const Vec3> positions);

}  // namespace boardlogic
