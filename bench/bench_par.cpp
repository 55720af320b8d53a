// Cost of the par solvers: the distance table of the largest small board, and the optimal search on the 11- to 13-cell catalogue boards over 100 random shuffles each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "board/logic/BackgroundSearch.h"
#include "board/logic/DistanceTable.h"
#include "board/logic/OptimalSearch.h"
#include "board/logic/ParSolver.h"
#include "board/logic/PatternDatabase.h"
#include "boardlogic/CatalogueBoards.h"

namespace {

constexpr int kShuffles = 100;

std::vector<int> RandomArrangement(size_t n, unsigned seed) {
  std::vector<int> at;
  for (size_t c = 0; c + 1 < n; ++c) at.push_back(static_cast<int>(c));
  at.push_back(-1);
  std::mt19937 rng(seed);
  std::shuffle(at.begin(), at.end(), rng);
  return at;
}

const CatalogueBoard* BoardOfEntry(int entry) {
  static const std::vector<CatalogueBoard> boards = CatalogueBoards();
  for (const CatalogueBoard& b : boards)
    if (b.entry == entry) return &b;
  return nullptr;
}

// Entry 14: ten free cells, the most a table takes, and the slowest of them to fill.
void BM_DistanceTableOfTenCells(benchmark::State& state) {
  const CatalogueBoard* b = BoardOfEntry(static_cast<int>(state.range(0)));
  if (!b) return state.SkipWithError("no such board");
  for (auto _ : state) {
    auto table = boardlogic::DistanceTable::Build(b->cells);
    benchmark::DoNotOptimize(table);
    state.counters["MB"] = static_cast<double>(table->Bytes()) / 1e6;
  }
}
BENCHMARK(BM_DistanceTableOfTenCells)->Arg(14)->Unit(benchmark::kMillisecond)->Iterations(3);

// Built once per board shape, before the first search of it.
void BM_PatternDatabase(benchmark::State& state) {
  const CatalogueBoard* b = BoardOfEntry(static_cast<int>(state.range(0)));
  if (!b) return state.SkipWithError("no such board");
  for (auto _ : state) {
    auto db = boardlogic::PatternDatabase::Build(b->cells);
    benchmark::DoNotOptimize(db);
    state.counters["cells"] = static_cast<double>(b->cells.size());
    state.counters["MB"] = static_cast<double>(db->Bytes()) / 1e6;
  }
}

// One iteration plays all 100 shuffles; the counters give the median and worst of one search
// (its databases built beforehand) and how many proved a par within the node budget.
void BM_OptimalSearch100Shuffles(benchmark::State& state) {
  const CatalogueBoard* b = BoardOfEntry(static_cast<int>(state.range(0)));
  if (!b) return state.SkipWithError("no such board");
  boardlogic::PatternDatabase::Shared(b->cells);
  for (auto _ : state) {
    std::vector<double> ms;
    int solved = 0;
    double slides = 0;
    for (int s = 0; s < kShuffles; ++s) {
      auto at = RandomArrangement(b->cells.size(), static_cast<unsigned>(s));
      auto t0 = std::chrono::steady_clock::now();
      auto found = boardlogic::OptimalSlideSolution(b->cells, at);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      if (found.slides) {
        ++solved;
        slides += *found.slides;
      }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["cells"] = static_cast<double>(b->cells.size());
    state.counters["median_ms"] = (ms[kShuffles / 2 - 1] + ms[kShuffles / 2]) / 2;
    state.counters["worst_ms"] = ms.back();
    state.counters["solved"] = solved;
    state.counters["mean_par"] = solved ? slides / solved : 0;
  }
}

// Every catalogue board of 11, 12 and 13 free cells.
#define TESSARO_PAR_BOARDS ->Arg(18)->Arg(-1)->Arg(15)->Arg(22)->Arg(29)->Arg(0)->Arg(12)->Arg(21)->Arg(28)->Arg(51)
BENCHMARK(BM_PatternDatabase) TESSARO_PAR_BOARDS->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OptimalSearch100Shuffles) TESSARO_PAR_BOARDS->Unit(benchmark::kMillisecond)->Iterations(1);

// A new board while the last one's search still builds its databases: what the main thread
// spends asking (the cancel of the old request included), and how long the old search takes to
// notice its cancel and leave the thread free.
void BM_NewBoardDuringASearch(benchmark::State& state) {
  const CatalogueBoard* b = BoardOfEntry(static_cast<int>(state.range(0)));
  if (!b) return state.SkipWithError("no such board");
  std::vector<double> askUs, freedMs;
  for (auto _ : state) {
    boardlogic::BackgroundSearch search;
    auto job = [cells = b->cells, at = RandomArrangement(b->cells.size(), 5)](const std::atomic<bool>& cancel) {
      boardlogic::Par p = boardlogic::FindPar(cells, at, boardlogic::kDefaultOptimalNodeBudget, &cancel);
      return boardlogic::BackgroundSearch::Answer{0, p.slides, p.firstTap};
    };
    search.Start(job);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // well into the databases' build
    auto t0 = std::chrono::steady_clock::now();
    search.Cancel();
    auto t1 = std::chrono::steady_clock::now();
    search.Wait(std::chrono::seconds(60));
    auto t2 = std::chrono::steady_clock::now();
    askUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    freedMs.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
  }
  std::sort(askUs.begin(), askUs.end());
  std::sort(freedMs.begin(), freedMs.end());
  state.counters["cancel_median_us"] = askUs[askUs.size() / 2];
  state.counters["cancel_worst_us"] = askUs.back();
  state.counters["thread_free_median_ms"] = freedMs[freedMs.size() / 2];
  state.counters["thread_free_worst_ms"] = freedMs.back();
}
BENCHMARK(BM_NewBoardDuringASearch)->Arg(51)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
