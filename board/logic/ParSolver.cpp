// Chooses the exact solver by board size.
#include "board/logic/ParSolver.h"

#include "board/logic/DistanceTable.h"

namespace boardlogic {

Par FindPar(std::span<const Vec3> cells, std::span<const int> at, int64_t nodeBudget, const std::atomic<bool>* cancel) {
  Par par;
  // Only the search below uses nodeBudget; the table branch ignores it.
  if (static_cast<int>(cells.size()) <= kMaxTableCells) {
    auto table = DistanceTable::Shared(cells, cancel);
    if (!table) return par;
    auto taps = table->Taps(at);
    if (!taps) return par;
    par.slides = static_cast<int>(taps->size());
    // A solved arrangement has no taps: slides is 0 and firstTap stays empty.
    if (!taps->empty()) par.firstTap = taps->front();
    return par;
  }
  OptimalResult found = OptimalSlideSolution(cells, at, nodeBudget, cancel);
  // Without a proven solution slides is empty, and firstTap is then left empty too.
  par.slides = found.slides;
  if (found.slides && !found.taps.empty()) par.firstTap = found.taps.front();
  return par;
}

}  // namespace boardlogic
