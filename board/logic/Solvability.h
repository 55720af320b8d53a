// Whether every shuffle of a board can be solved by sliding, and whether its cells sit on the lattice.
#pragma once
#include <span>

#include "board/logic/HexLattice.h"

namespace boardlogic {

// The shuffle jumps tiles anywhere, so any arrangement can come out of it; a board is fair only
// if sliding reaches every arrangement. On the graph of free cells joined when neighbours, with
// one empty cell, that holds (Wilson) for a 2-connected graph that is not a cycle, not bipartite
// and not the seven-cell theta graph with paths of 2, 3 and 3 edges. Tiny boards are the
// exception: one tile on two cells, and two tiles on a triangle, reach every arrangement.
enum class Solvability {
  Solvable,
  NoCells,       // no free cell at all
  Disconnected,  // some free cell cannot be reached
  CutVertex,     // one free cell splits the board in two
  Cycle,         // a ring: tiles keep their cyclic order
  Bipartite,     // only half of the arrangements can be reached
  Theta0,        // Wilson's exceptional seven-cell graph
};

const char* SolvabilityText(Solvability s);

// `freeCells` are the positions of the movable tiles and the empty cell, stones excluded.
Solvability CheckSolvability(std::span<const Vec3> freeCells);
// The same for a built board: stones are left out.
Solvability CheckBoardSolvability(std::span<const BoardCell> cells);

}  // namespace boardlogic
