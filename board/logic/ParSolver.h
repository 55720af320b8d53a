// The par of a shuffle: the proven least number of slides that solves it, from the distance table or the optimal search.
#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

#include "board/logic/OptimalSearch.h"
#include "platform/Vec3.h"

namespace boardlogic {

struct Par {
  std::optional<int> slides;    // nullopt: not proven within the budget (or no solution)
  std::optional<int> firstTap;  // the tile a shortest solution taps first; nullopt when solved
};

// Same input as the slide solver (SlideSolver.h). Boards of up to kMaxTableCells free cells read
// their shared distance table; larger ones run the optimal search within `nodeBudget`. Setting
// `cancel` ends either, the table's build included, with no par.
Par FindPar(std::span<const Vec3> cells, std::span<const int> at, int64_t nodeBudget = kDefaultOptimalNodeBudget,
            const std::atomic<bool>* cancel = nullptr);

}  // namespace boardlogic
