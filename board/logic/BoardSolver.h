// What the game asks of its searches about one arrangement: the proven least slides where they can be proven, else the best solution a bounded search finds, in slices.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "board/logic/OptimalSearch.h"
#include "board/logic/SearchTables.h"
#include "board/logic/TargetSearch.h"
#include "platform/Vec3.h"

namespace boardlogic {

// First the board shape's tables are finished (they may be half built by an earlier question
// about the same shape, and are shared with it). On a board of up to kMaxExactCells cells the
// exact search then runs within its budget: a solution it finds is proven shortest. Where it
// cannot prove one, or the board is larger, the target search runs and its best solution is a
// target, never a par. Node budgets, not clocks, bound each part, so that one question always
// gets one answer, in a window, a browser or a scripted run alike.
class BoardSolver {
 public:
  // Boards of up to this many cells build their own tables when none are given.
  static constexpr int kOwnTablesCells = 10;
  // The budgets of the search of a board as it is handed over: about three seconds of exact
  // search on the largest boards it takes, then a couple of seconds for a target.
  struct Budgets {
    int64_t exactNodes = 20'000'000;
    TargetSearch::Limits target = {.nodeBudget = 8'000'000};
    int memoryBits = OptimalSearch::kDefaultMemoryBits;
  };
  struct Answer {
    std::optional<int> par;     // proven least slides
    std::optional<int> target;  // the best found, when nothing is proven
    std::vector<int> taps;      // a solution of that length (tile numbers as in `at`)
    int lowerBound = -1;        // no solution is shorter; -1 when unknown
    bool Solvable() const { return par || target; }
  };

  // Same input as the slide solver (SlideSolver.h). `tables` are the board shape's, possibly
  // unfinished, and this solver finishes them; null for a shape that has none (PlanFor).
  BoardSolver(std::shared_ptr<SearchTables> tables, std::span<const Vec3> cells, std::span<const int> at, Budgets budgets);

  // The whole question asked and answered here, the board shape's tables built first: for the
  // tests, the benchmarks and a job that already runs aside.
  static Answer SolveHere(std::span<const Vec3> cells, std::span<const int> at, Budgets budgets);
  static Answer SolveHere(std::span<const Vec3> cells, std::span<const int> at);

  // About `work` steps of whatever part is under way; true once the answer is final.
  bool Step(int64_t work);
  const Answer& Result() const { return answer_; }

  // Peak memory of the searches so far (the tables not counted).
  size_t PeakBytes() const { return peakBytes_; }

 private:
  std::shared_ptr<SearchTables> tables_;
  std::vector<Vec3> cells_;
  std::vector<int> at_;
  Budgets budgets_;
  std::unique_ptr<OptimalSearch> exact_;
  std::unique_ptr<TargetSearch> target_;
  bool exactTried_ = false;
  bool done_ = false;
  Answer answer_;
  size_t peakBytes_ = 0;
};

}  // namespace boardlogic
