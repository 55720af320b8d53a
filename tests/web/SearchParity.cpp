// Prints the board searches' answers for campaign boards of every size the game has, one line a board, so that the browser build's can be compared with the desktop's.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "board/logic/BackgroundSearch.h"
#include "board/logic/BoardSolver.h"
#include "board/logic/SearchTables.h"
#include "boardlogic/CatalogueBoards.h"

int main() {
  using namespace boardlogic;
  for (const CatalogueBoard& b : CatalogueBoards()) {
    // One board of each size, the first the catalogue has.
    static std::vector<size_t> seen;
    if (b.cells.size() < 3 || std::find(seen.begin(), seen.end(), b.cells.size()) != seen.end()) continue;
    seen.push_back(b.cells.size());
    // Shuffled by hand: std::shuffle draws differently in each standard library.
    std::vector<int> at;
    for (size_t c = 0; c + 1 < b.cells.size(); ++c) at.push_back(static_cast<int>(c));
    at.push_back(-1);
    std::mt19937 rng(4242u + static_cast<unsigned>(b.entry + 100));
    for (size_t i = at.size() - 1; i > 0; --i) std::swap(at[i], at[rng() % (i + 1)]);
    std::shared_ptr<SearchTables> tables;
    if (auto t = SearchTables::For(b.cells)) tables = std::make_shared<SearchTables>(std::move(*t));
    BoardSolver::Budgets budgets;
    budgets.exactNodes = 2'000'000;
    budgets.target.nodeBudget = 1'000'000;
    BoardSolver solver(tables, b.cells, at, budgets);
    // The browser's slice, as its main loop takes it.
    while (!solver.Step(BackgroundSearch::kSlice)) {
    }
    const BoardSolver::Answer& a = solver.Result();
    std::printf("entry %d cells %zu par %d target %d lower %d taps", b.entry, b.cells.size(), a.par ? *a.par : -1,
                a.target ? *a.target : -1, a.lowerBound);
    for (int t : a.taps) std::printf(" %d", t);
    std::printf("\n");
  }
  return 0;
}
