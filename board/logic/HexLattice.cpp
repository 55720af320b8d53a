// The hexagonal board lattice: neighbour test, cell helpers, bounds and camera framing.
#include "board/logic/HexLattice.h"

#include <algorithm>
#include <cmath>

namespace boardlogic {

std::string CellLabel(const BoardCell& cell) {
  return cell.kind == CellKind::Tile ? std::to_string(cell.label) : std::string();
}

bool IsNeighbour(const Vec3& a, const Vec3& b) { return Vec3::Distance(a, b) < kNeighbourDistance; }

int CountCells(std::span<const BoardCell> cells, CellKind kind) {
  return static_cast<int>(std::count_if(cells.begin(), cells.end(),
                                        [kind](const BoardCell& c) { return c.kind == kind; }));
}

std::vector<Vec3> Positions(std::span<const BoardCell> cells) {
  std::vector<Vec3> out;
  out.reserve(cells.size());
  for (const BoardCell& c : cells) out.push_back(c.position);
  return out;
}

std::vector<Vec3> FreePositions(std::span<const BoardCell> cells) {
  std::vector<Vec3> out;
  for (const BoardCell& c : cells)
    if (c.kind != CellKind::Stone) out.push_back(c.position);
  return out;
}

std::optional<Vec3> EmptyCell(std::span<const BoardCell> cells) {
  if (cells.empty()) return std::nullopt;
  return cells.back().position;
}

void BoardBounds::Include(const Vec3& p) {
  // Two independent tests per axis, as the build does: the first cell sets both ends.
  if (p.x < minX) minX = p.x;
  if (p.x > maxX) maxX = p.x;
  if (p.y < minY) minY = p.y;
  if (p.y > maxY) maxY = p.y;
}

std::optional<CameraFrame> BoardBounds::Frame() const {
  if (Empty()) return std::nullopt;
  CameraFrame f;
  f.position = Vec3((minX + maxX) * 0.5f, (minY + maxY) * 0.5f, kCameraZ);
  f.orthographicSize = std::max((maxX - minX) * 1.2f, kMinOrthographicSize);
  return f;
}

std::optional<CameraFrame> FrameBoard(std::span<const BoardCell> cells) {
  BoardBounds b;
  for (const BoardCell& c : cells) b.Include(c.position);
  return b.Frame();
}

std::optional<LatticeFault> FindLatticeFault(std::span<const Vec3> positions) {
  // Neighbours are 1.0 (same row) or ~0.995 (adjacent rows) apart; the nearest non-neighbour is
  // 1.72 away. The slack only absorbs float rounding of positions summed row by row.
  constexpr float kNeighbourSlack = 0.01f;
  constexpr float kFarMinimum = 1.72f - 0.005f;
  for (size_t i = 0; i < positions.size(); ++i) {
    for (size_t j = i + 1; j < positions.size(); ++j) {
      float d = Vec3::Distance(positions[i], positions[j]);
      bool neighbour = std::fabs(d - kCellStep) <= kNeighbourSlack;
      if (!neighbour && !(d >= kFarMinimum))
        return LatticeFault{static_cast<int>(i), static_cast<int>(j), d};
    }
  }
  return std::nullopt;
}

}  // namespace boardlogic
