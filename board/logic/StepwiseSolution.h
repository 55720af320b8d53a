// A way to solve a board however large, by bringing its tiles home one more at a time: long, and found on most boards of the campaign, not all.
#pragma once
#include <optional>
#include <span>
#include <vector>

#include "platform/Vec3.h"

namespace boardlogic {

// Tiles are taken one by one, farthest from the empty cell's home first. Each step brings the
// next tile home without leaving the ones before it away from theirs, by a best-first search
// over arrangements told apart only by those tiles and the empty cell: the tiles home so far may
// step aside on the way, the others do not matter yet. The search leans on its estimate, so a
// step finds a way soon and not the shortest. On a board of one-cell corridors joined in rings
// a step can need more arrangements than a step may look at; then there is no answer.
//
// Same input as the slide solver (SlideSolver.h); the tiles to tap one after another, or nullopt
// for a malformed arrangement or when a step gives up.
std::optional<std::vector<int>> StepwiseSolution(std::span<const Vec3> cells, std::span<const int> at);

}  // namespace boardlogic
