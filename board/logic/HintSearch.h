// A good, not always shortest, way to solve a board of any size, by weighted A* within a node budget: the bulb's best move on big boards.
#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/Vec3.h"

namespace boardlogic {

// About a fifth of a second of search on one core.
inline constexpr int64_t kDefaultHintNodeBudget = 300'000;

struct HintPlan {
  // The tiles to tap, one after another; they solve the board when `solves`, else they end at
  // the arrangement nearest to solved (by summed home distances) that the search reached.
  std::vector<int> taps;
  bool solves = false;
  int64_t nodes = 0;
};

// Same input as the slide solver (SlideSolver.h). The search orders arrangements by slides so far
// plus `weight` times the summed home distances. nullopt for a malformed arrangement, one some
// tile cannot reach home from, or an already solved board, and when `cancel` is set meanwhile.
std::optional<HintPlan> WeightedHintPlan(std::span<const Vec3> cells, std::span<const int> at,
                                         int64_t nodeBudget = kDefaultHintNodeBudget, int weight = 3,
                                         const std::atomic<bool>* cancel = nullptr);

// The best move for the bulb: the tile a shortest solution taps first where the exact solvers
// prove one (a distance table up to kMaxTableCells cells, the optimal search within
// `exactBudget` nodes beyond, none at all when it is 0), else the first tap of the weighted
// plan; nullopt when solved or malformed, and when `cancel` is set before an answer is found.
std::optional<int> BestMoveHint(std::span<const Vec3> cells, std::span<const int> at, int64_t exactBudget,
                                int64_t planBudget = kDefaultHintNodeBudget, const std::atomic<bool>* cancel = nullptr);

}  // namespace boardlogic
