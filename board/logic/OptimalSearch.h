// The least slides that solve a board too large for a distance table, by iterative-deepening A* within a node budget.
#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/Vec3.h"

namespace boardlogic {

// About half a second of search on one core of the machines the game is built on.
inline constexpr int64_t kDefaultOptimalNodeBudget = 5'000'000;

struct OptimalResult {
  // Set only when the search proved it: the least slides, and the tiles to tap along them.
  std::optional<int> slides;
  std::vector<int> taps;
  int64_t nodes = 0;  // arrangements expanded
};

// Same input as the slide solver (SlideSolver.h), three cells or more. Each round's bound is the
// board's pattern databases' sum (PatternDatabase.h), which never overestimates, so the first
// solution found is a shortest one. When `nodeBudget` runs out first, or the arrangement is
// malformed or cannot be solved, `slides` stays empty: never a guess. The databases are built
// on the first search of a board shape, outside the budget. Setting `cancel` (from any thread)
// ends the search, the databases' build included, with no result.
OptimalResult OptimalSlideSolution(std::span<const Vec3> cells, std::span<const int> at,
                                   int64_t nodeBudget = kDefaultOptimalNodeBudget,
                                   const std::atomic<bool>* cancel = nullptr);

}  // namespace boardlogic
