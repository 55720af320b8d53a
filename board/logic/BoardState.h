// The logical board, one value: every cell in build order, where each tile and stone belongs and
// stands, and the empty cell. The solvers, the par, the continued board and the runner read this,
// never tile positions of their own.
#pragma once
#include <optional>
#include <vector>

#include "board/logic/SlideSolver.h"
#include "platform/Vec3.h"

namespace boardlogic {

struct BoardState {
  struct Piece {
    Vec3 home;            // where it belongs; a stone's lies off the board, so it is never home
    Vec3 at;              // the cell it stands on, or is sliding to
    bool broken = false;  // a stone the hammer has made a tile (it keeps its stone's home)
    bool operator==(const Piece&) const = default;
  };
  std::vector<Vec3> cells;    // every cell of the board in build order, the empty cell's included
  std::vector<Piece> tiles;   // the movable tiles, in their list order
  std::vector<Piece> stones;  // the stones, whole or broken, in their list order
  Vec3 empty{};
  bool operator==(const BoardState&) const = default;

  // The index in `cells` of the cell at `p`, comparing x and y within `tolerance` (cells lie
  // at least 1.0 apart); -1 when none is there.
  int CellOf(const Vec3& p, float tolerance) const;
  // The board as the solvers take it (see BoardFromPositions), built from the tiles alone:
  // stones, broken or whole, are walls to them. nullopt when the tiles and the empty cell do not
  // make one such board.
  std::optional<SlideBoard> Slides() const;
};

}  // namespace boardlogic
