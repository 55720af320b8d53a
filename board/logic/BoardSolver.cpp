// Tables, then the exact search where it applies, then the target search where nothing was proven.
#include "board/logic/BoardSolver.h"

#include <algorithm>

namespace boardlogic {

BoardSolver::BoardSolver(std::shared_ptr<SearchTables> tables, std::span<const Vec3> cells, std::span<const int> at,
                         Budgets budgets)
    : tables_(std::move(tables)), cells_(cells.begin(), cells.end()), at_(at.begin(), at.end()), budgets_(budgets) {
  if (tables_ && !tables_->Serves(cells_)) tables_.reset();
  // A small board's tables take a few milliseconds: without shared ones it gets its own, so
  // that its answers are proven all the same.
  if (!tables_ && static_cast<int>(cells_.size()) <= kOwnTablesCells)
    if (auto t = SearchTables::For(cells_)) tables_ = std::make_shared<SearchTables>(std::move(*t));
}

BoardSolver::Answer BoardSolver::SolveHere(std::span<const Vec3> cells, std::span<const int> at, Budgets budgets) {
  std::shared_ptr<SearchTables> tables;
  if (auto t = SearchTables::For(cells)) tables = std::make_shared<SearchTables>(std::move(*t));
  BoardSolver solver(std::move(tables), cells, at, budgets);
  while (!solver.Step(int64_t{1} << 20)) {
  }
  return solver.Result();
}

BoardSolver::Answer BoardSolver::SolveHere(std::span<const Vec3> cells, std::span<const int> at) {
  return SolveHere(cells, at, Budgets{});
}

bool BoardSolver::Step(int64_t work) {
  if (done_) return true;
  if (tables_ && !tables_->Ready()) {
    tables_->Build(work);
    return false;
  }
  if (!exactTried_) {
    exactTried_ = true;
    // Small boards' searches are short: a memory for millions of arrangements would only be
    // cleared and given back.
    const int n = static_cast<int>(cells_.size());
    const int bits = std::min(budgets_.memoryBits, n <= 10 ? 14 : n <= 13 ? 17 : budgets_.memoryBits);
    if (tables_ && tables_->Exact()) exact_ = std::make_unique<OptimalSearch>(tables_, at_, budgets_.exactNodes, bits);
  }
  if (exact_) {
    const OptimalSearch::Outcome o = exact_->Run(work);
    peakBytes_ = std::max(peakBytes_, exact_->Bytes());
    if (o == OptimalSearch::Outcome::Running) return false;
    answer_.lowerBound = exact_->LowerBound();
    if (o == OptimalSearch::Outcome::Solved) {
      answer_.par = static_cast<int>(exact_->Taps().size());
      answer_.taps = exact_->Taps();
      done_ = true;
    }
    const bool unsolvable = o == OptimalSearch::Outcome::Unsolvable;
    exact_.reset();  // its memory goes before the target search takes its own
    if (done_ || unsolvable) return done_ = true;
  }
  if (!target_) target_ = std::make_unique<TargetSearch>(cells_, at_, tables_, budgets_.target);
  const bool finished = target_->Run(work);
  peakBytes_ = std::max(peakBytes_, target_->Bytes());
  if (!finished) return false;
  answer_.lowerBound = std::max(answer_.lowerBound, target_->LowerBound());
  if (target_->Best()) {
    answer_.taps = *target_->Best();
    const int slides = static_cast<int>(answer_.taps.size());
    // A solution no longer than a lower bound is a shortest one after all: a par.
    if (slides <= answer_.lowerBound || slides == 0)
      answer_.par = slides;
    else
      answer_.target = slides;
  }
  target_.reset();
  return done_ = true;
}

}  // namespace boardlogic
