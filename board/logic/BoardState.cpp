// Reading positions as cells, and the solvers' view of the board.
#include "board/logic/BoardState.h"

namespace boardlogic {

int BoardState::CellOf(const Vec3& p, float tolerance) const {
  for (size_t i = 0; i < cells.size(); ++i)
    if (Vec3::Distance(Vec3(cells[i].x, cells[i].y, 0), Vec3(p.x, p.y, 0)) < tolerance) return static_cast<int>(i);
  return -1;
}

std::optional<SlideBoard> BoardState::Slides() const {
  std::vector<Vec3> homes, now;
  homes.reserve(tiles.size());
  now.reserve(tiles.size());
  for (const Piece& t : tiles) {
    homes.push_back(t.home);
    now.push_back(t.at);
  }
  return BoardFromPositions(homes, now, empty);
}

}  // namespace boardlogic
