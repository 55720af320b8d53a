// Cost of the par and target searches on the campaign's own boards, shuffled as the game shuffles them: time to par by free cells, memory, and targets against lower bounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "board/logic/BackgroundSearch.h"
#include "board/logic/BoardLayout.h"
#include "board/logic/BoardSolver.h"
#include "board/logic/HardwarePopcount.h"
#include "board/logic/LevelCatalogue.h"
#include "board/logic/SearchTables.h"
#include "boardlogic/CatalogueBoards.h"
#include "platform/RandomSource.h"

namespace {

constexpr unsigned kShuffles = 5;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The board's cell count as its shuffle counts it (stones and the empty cell included): a
// generated board's own, a file board's that of its cells.
int TotalTilesOf(int entry, size_t freeCells) {
  const boardlogic::LevelEntry* e = boardlogic::FindCatalogueEntry(entry);
  return e && !e->IsFileLevel() ? e->totalTiles : static_cast<int>(freeCells);
}

// The game's shuffle: passes of three jumps a cell, a random tile into the empty cell each,
// again while a pass leaves the board too tidy.
std::vector<int> GameShuffle(size_t n, int totalTiles, unsigned seed) {
  RandomSource random(seed);
  std::vector<int> at(n);
  for (size_t c = 0; c + 1 < n; ++c) at[c] = static_cast<int>(c);
  at[n - 1] = -1;
  const int tiles = static_cast<int>(n) - 1;
  for (int pass = 0; pass < 8; ++pass) {
    for (int i = 0; i < boardlogic::ShuffleJumpCount(totalTiles); ++i) {
      const int tile = random.Range(0, tiles);
      auto from = std::find(at.begin(), at.end(), tile);
      auto empty = std::find(at.begin(), at.end(), -1);
      std::iter_swap(from, empty);
    }
    int home = 0;
    for (int c = 0; c < tiles; ++c) home += at[static_cast<size_t>(c)] == c;
    if (!boardlogic::ShufflePassTooTidy(home, tiles)) break;
  }
  return at;
}

std::vector<CatalogueBoard> BoardsOf(int cells) {
  std::vector<CatalogueBoard> out;
  for (CatalogueBoard& b : CatalogueBoards())
    if (static_cast<int>(b.cells.size()) == cells) out.push_back(std::move(b));
  return out;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Every campaign board of `range(0)` free cells, five game shuffles each, its tables built
// afresh before the first as when a level opens. The time from the hand-over to "Par N" is
// counted as the tables' build (the game starts it while the board is built and shuffled,
// about a second and a half earlier, so this is the worst case) plus the search; the search
// alone is given too. "proven" counts the shuffles that got a par, the rest a target.
void BM_ParByFreeCells(benchmark::State& state) {
  const int cells = static_cast<int>(state.range(0));
  const auto boards = BoardsOf(cells);
  if (boards.empty()) return state.SkipWithError("no campaign board of this size");
  for (auto _ : state) {
    std::vector<double> total, search, build;
    double proven = 0, tablesMb = 0, peakMb = 0;
    for (const CatalogueBoard& b : boards) {
      auto t0 = Clock::now();
      auto tables = boardlogic::SearchTables::For(b.cells);
      std::shared_ptr<boardlogic::SearchTables> shared;
      if (tables) {
        shared = std::make_shared<boardlogic::SearchTables>(std::move(*tables));
        while (!shared->Build(boardlogic::BackgroundSearch::kSlice)) {
        }
      }
      const double built = Ms(Clock::now() - t0);
      build.push_back(built);
      if (shared) {
        tablesMb = std::max(tablesMb, shared->Bytes() / 1e6);
        peakMb = std::max(peakMb, shared->PeakBytes() / 1e6);
      }
      for (unsigned s = 1; s <= kShuffles; ++s) {
        const auto at = GameShuffle(b.cells.size(), TotalTilesOf(b.entry, b.cells.size()), s);
        auto t1 = Clock::now();
        boardlogic::BoardSolver solver(shared, b.cells, at, {});
        while (!solver.Step(boardlogic::BackgroundSearch::kSlice)) {
        }
        const double ms = Ms(Clock::now() - t1);
        search.push_back(ms);
        total.push_back(built + ms);
        proven += solver.Result().par.has_value();
        peakMb = std::max(peakMb, (shared ? shared->Bytes() / 1e6 : 0) + solver.PeakBytes() / 1e6);
      }
    }
    state.counters["boards"] = static_cast<double>(boards.size());
    state.counters["shuffles"] = static_cast<double>(total.size());
    state.counters["proven"] = proven;
    state.counters["median_ms"] = Median(total);
    state.counters["worst_ms"] = *std::max_element(total.begin(), total.end());
    state.counters["search_median_ms"] = Median(search);
    state.counters["search_worst_ms"] = *std::max_element(search.begin(), search.end());
    state.counters["tables_median_ms"] = Median(build);
    state.counters["kept_MB"] = tablesMb;
    state.counters["peak_MB"] = peakMb;
    state.counters["hw_popcount"] = boardlogic::HardwarePopcount();
  }
}
BENCHMARK(BM_ParByFreeCells)->DenseRange(6, 16)->Unit(benchmark::kMillisecond)->Iterations(1);

// Boards of 17 to 27 free cells: the target's length against the tables' lower bound (their
// ratio, median and worst over the boards and shuffles), the time it takes and how many got
// none.
void BM_TargetAgainstLowerBound(benchmark::State& state) {
  const int cells = static_cast<int>(state.range(0));
  const auto boards = BoardsOf(cells);
  if (boards.empty()) return state.SkipWithError("no campaign board of this size");
  for (auto _ : state) {
    std::vector<double> ratio, ms;
    double none = 0, peakMb = 0;
    for (const CatalogueBoard& b : boards) {
      for (unsigned s = 1; s <= kShuffles; ++s) {
        const auto at = GameShuffle(b.cells.size(), TotalTilesOf(b.entry, b.cells.size()), s);
        auto t0 = Clock::now();
        std::shared_ptr<boardlogic::SearchTables> shared;
        if (auto t = boardlogic::SearchTables::For(b.cells)) shared = std::make_shared<boardlogic::SearchTables>(std::move(*t));
        boardlogic::BoardSolver solver(shared, b.cells, at, {});
        while (!solver.Step(boardlogic::BackgroundSearch::kSlice)) {
        }
        ms.push_back(Ms(Clock::now() - t0));
        const auto& a = solver.Result();
        peakMb = std::max(peakMb, (shared ? shared->PeakBytes() / 1e6 : 0) + solver.PeakBytes() / 1e6);
        if (!a.target && !a.par) {
          ++none;
          continue;
        }
        ratio.push_back(static_cast<double>(a.taps.size()) / std::max(a.lowerBound, 1));
      }
    }
    state.counters["shuffles"] = static_cast<double>(ms.size());
    state.counters["none"] = none;
    state.counters["ratio_median"] = Median(ratio);
    state.counters["ratio_worst"] = ratio.empty() ? 0 : *std::max_element(ratio.begin(), ratio.end());
    state.counters["median_ms"] = Median(ms);
    state.counters["worst_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["peak_MB"] = peakMb;
  }
}
BENCHMARK(BM_TargetAgainstLowerBound)->DenseRange(17, 27)->Unit(benchmark::kMillisecond)->Iterations(1);

class SolveJob : public boardlogic::BackgroundSearch::Job {
 public:
  SolveJob(std::shared_ptr<boardlogic::SearchTables> tables, const std::vector<Vec3>& cells, const std::vector<int>& at)
      : solver_(std::move(tables), cells, at, {}) {}
  bool Step(int64_t work) override { return solver_.Step(work); }

 private:
  boardlogic::BoardSolver solver_;
};

// A new board while the last one's search still builds its tables: what the main thread spends
// asking (the cancel of the old request included), and how long the old search takes to notice
// its cancel and leave the thread free.
void BM_NewBoardDuringASearch(benchmark::State& state) {
  const auto boards = BoardsOf(static_cast<int>(state.range(0)));
  if (boards.empty()) return state.SkipWithError("no such board");
  const CatalogueBoard& b = boards.front();
  std::vector<double> askUs, freedMs;
  for (auto _ : state) {
    boardlogic::BackgroundSearch search;
    auto tables = std::make_shared<boardlogic::SearchTables>(*boardlogic::SearchTables::For(b.cells));
    search.Start(std::make_shared<SolveJob>(tables, b.cells, GameShuffle(b.cells.size(), 20, 5)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // well into the tables' build
    auto t0 = Clock::now();
    search.Cancel();
    auto t1 = Clock::now();
    search.Wait(std::chrono::seconds(60));
    auto t2 = Clock::now();
    askUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    freedMs.push_back(Ms(t2 - t0));
  }
  std::sort(askUs.begin(), askUs.end());
  std::sort(freedMs.begin(), freedMs.end());
  state.counters["cancel_median_us"] = askUs[askUs.size() / 2];
  state.counters["cancel_worst_us"] = askUs.back();
  state.counters["thread_free_median_ms"] = freedMs[freedMs.size() / 2];
  state.counters["thread_free_worst_ms"] = freedMs.back();
}
BENCHMARK(BM_NewBoardDuringASearch)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
