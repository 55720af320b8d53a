// Cancelling the exact and best-effort searches, and the search thread that runs one request at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "board/logic/BackgroundSearch.h"
#include "board/logic/DistanceTable.h"
#include "board/logic/HintSearch.h"
#include "board/logic/OptimalSearch.h"
#include "board/logic/ParSolver.h"
#include "board/logic/PatternDatabase.h"
#include "board/logic/SlideGraph.h"
#include "boardlogic/Arrangements.h"
#include "boardlogic/CatalogueBoards.h"

using namespace boardlogic;
using namespace boardlogic::arrangements;
using namespace std::chrono_literals;

namespace {

const std::vector<Vec3>& BoardOf(int cells) {
  static std::vector<CatalogueBoard> all = CatalogueBoards();
  for (const CatalogueBoard& b : all)
    if (static_cast<int>(b.cells.size()) == cells) return b.cells;
  static const std::vector<Vec3> none;
  return none;
}

// The shared tables and databases are handed out once built, whatever the flag says, and other
// tests in the same process build the catalogue's: a cancel shows only on a shape none of them
// has built. The first board of `cells` cells with two homes exchanged is such a shape, another
// pair at each call, so no call gets a shape that an earlier one may have left built.
std::vector<Vec3> UnbuiltBoardOf(int cells) {
  static std::vector<std::vector<std::vector<int>>> taken = [] {
    std::vector<std::vector<std::vector<int>>> shapes;
    for (const CatalogueBoard& b : CatalogueBoards())
      if (auto g = SlideGraph::Of(b.cells)) shapes.push_back(g->neighbours);
    return shapes;
  }();
  const std::vector<Vec3>& base = BoardOf(cells);
  // The empty cell's home stays last, where the solvers expect it.
  for (size_t a = 0; a + 2 < base.size(); ++a)
    for (size_t b = a + 1; b + 1 < base.size(); ++b) {
      std::vector<Vec3> exchanged = base;
      std::swap(exchanged[a], exchanged[b]);
      auto g = SlideGraph::Of(exchanged);
      if (g && std::find(taken.begin(), taken.end(), g->neighbours) == taken.end()) {
        taken.push_back(g->neighbours);
        return exchanged;
      }
    }
  ADD_FAILURE() << "no unbuilt shape left of " << cells << " cells";
  return {};
}

// Every search given a flag that is already set comes back with nothing, however much work its
// board would take: the flag is read inside the table builds and the search loops.
TEST(SearchCancel, ASetFlagStopsEverySearchWithNoAnswer) {
  const std::vector<Vec3> small = UnbuiltBoardOf(kMaxTableCells);
  const std::vector<Vec3> large = UnbuiltBoardOf(13);
  ASSERT_FALSE(small.empty());
  ASSERT_FALSE(large.empty());
  const std::vector<int> smallAt = RandomArrangement(small.size(), 3);
  const std::vector<int> largeAt = Scrambled(large, 40, 9);
  std::atomic<bool> cancel{true};
  struct Case {
    const char* what;
    std::function<bool()> answered;
  };
  const std::vector<Case> cases = {
      {"distance table build", [&] { return DistanceTable::Build(small, &cancel).has_value(); }},
      {"shared distance table", [&] { return DistanceTable::Shared(small, &cancel) != nullptr; }},
      {"pattern database build", [&] { return PatternDatabase::Build(large, &cancel).has_value(); }},
      {"optimal search", [&] { return OptimalSlideSolution(large, largeAt, int64_t{1} << 40, &cancel).slides.has_value(); }},
      {"par of a small board", [&] { return FindPar(small, smallAt, kDefaultOptimalNodeBudget, &cancel).slides.has_value(); }},
      {"par of a large board", [&] { return FindPar(large, largeAt, int64_t{1} << 40, &cancel).slides.has_value(); }},
      {"weighted plan", [&] { return WeightedHintPlan(large, largeAt, int64_t{1} << 40, 1, &cancel).has_value(); }},
      {"best move", [&] { return BestMoveHint(large, largeAt, int64_t{1} << 40, int64_t{1} << 40, &cancel).has_value(); }},
  };
  for (const Case& c : cases) EXPECT_FALSE(c.answered()) << c.what;
}

// A cancelled build leaves nothing half-made behind: the next caller gets the whole table.
TEST(SearchCancel, ACancelledTableIsNotKeptForTheNextBoard) {
  const std::vector<Vec3> cells = UnbuiltBoardOf(kMaxTableCells);
  ASSERT_FALSE(cells.empty());
  std::atomic<bool> cancel{true};
  ASSERT_EQ(DistanceTable::Shared(cells, &cancel), nullptr);
  auto table = DistanceTable::Shared(cells);
  ASSERT_NE(table, nullptr);
  const std::vector<int> at = Scrambled(cells, 9, 4);
  auto taps = table->Taps(at);
  ASSERT_TRUE(taps.has_value());
  EXPECT_LE(taps->size(), 9u);
  EXPECT_EQ(Play(cells, at, *taps), Solved(cells.size()));
  // Once built, the shared table is handed out whatever the flag says: nothing is left to build.
  EXPECT_EQ(DistanceTable::Shared(cells, &cancel), table);
}

// Set from another thread while the optimal search builds the databases of a 13-cell board
// (seconds of work), the flag ends it with no par; nothing half-built is kept.
TEST(SearchCancel, AFlagSetMidSearchEndsTheOptimalSearch) {
  const std::vector<Vec3> cells = UnbuiltBoardOf(13);
  ASSERT_FALSE(cells.empty());
  const std::vector<int> at = RandomArrangement(cells.size(), 21);
  std::atomic<bool> cancel{false};
  auto running = std::async(std::launch::async, [&] { return OptimalSlideSolution(cells, at, int64_t{1} << 50, &cancel); });
  std::this_thread::sleep_for(50ms);
  cancel = true;
  OptimalResult r = running.get();
  EXPECT_FALSE(r.slides.has_value());
  EXPECT_TRUE(r.taps.empty());
  std::atomic<bool> later{true};
  EXPECT_EQ(PatternDatabase::Shared(cells, &later), nullptr) << "the cancelled databases were not kept";
}

// A job that runs until it is cancelled, answering `slides`; counts its starts and its ends.
BackgroundSearch::Job Endless(int slides, std::atomic<int>* ran = nullptr, std::atomic<int>* ended = nullptr) {
  return [slides, ran, ended](const std::atomic<bool>& cancel) {
    if (ran) ++*ran;
    while (!cancel.load()) std::this_thread::sleep_for(1ms);
    if (ended) ++*ended;
    return BackgroundSearch::Answer{0, slides, std::nullopt};
  };
}

BackgroundSearch::Job Quick(int slides, int tap) {
  return [slides, tap](const std::atomic<bool>&) { return BackgroundSearch::Answer{0, slides, tap}; };
}

TEST(BackgroundSearch, ANewRequestCancelsTheOneRunningAndOnlyItAnswers) {
  BackgroundSearch search;
  std::atomic<int> ran{0};
  search.Start(Endless(1, &ran));
  // The endless job ends only by a cancel: were Start to wait for it, this would never return.
  while (ran.load() == 0) std::this_thread::sleep_for(1ms);
  const uint64_t second = search.Start(Quick(2, 7));
  ASSERT_TRUE(search.Wait(60s));
  auto a = search.Take();
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->ticket, second);
  EXPECT_EQ(a->slides, 2);
  EXPECT_EQ(a->tap, 7);
  EXPECT_FALSE(search.Take().has_value()) << "an answer is taken once";
  EXPECT_FALSE(search.Busy());
}

TEST(BackgroundSearch, ACancelledRequestNeverAnswers) {
  struct Case {
    const char* what;
    std::function<void(BackgroundSearch&)> request;
  };
  const std::vector<Case> cases = {
      {"running", [](BackgroundSearch& s) { s.Start(Endless(1)); }},
      {"finished but not taken",
       [](BackgroundSearch& s) {
         s.Start(Quick(3, 1));
         ASSERT_TRUE(s.Wait(60s));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BackgroundSearch search;
    c.request(search);
    search.Cancel();
    EXPECT_FALSE(search.Busy());
    EXPECT_TRUE(search.Wait(60s));
    EXPECT_FALSE(search.Take().has_value());
    // The thread serves the next request as before.
    search.Start(Quick(4, 2));
    ASSERT_TRUE(search.Wait(60s));
    auto a = search.Take();
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->slides, 4);
  }
}

TEST(BackgroundSearch, ARealParSearchAnswersWithTheTablesMinimum) {
  const std::vector<Vec3>& cells = BoardOf(kMaxTableCells);
  ASSERT_FALSE(cells.empty());
  const std::vector<int> at = Scrambled(cells, 11, 8);
  BackgroundSearch search;
  search.Start([&cells, at](const std::atomic<bool>& cancel) {
    Par p = FindPar(cells, at, kDefaultOptimalNodeBudget, &cancel);
    return BackgroundSearch::Answer{0, p.slides, p.firstTap};
  });
  ASSERT_TRUE(search.Wait(120s));
  auto a = search.Take();
  ASSERT_TRUE(a.has_value());
  auto table = DistanceTable::Shared(cells);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(a->slides, table->Distance(at));
  ASSERT_TRUE(a->tap.has_value());
  auto rest = Play(cells, at, {*a->tap});
  ASSERT_TRUE(rest.has_value());
  EXPECT_EQ(table->Distance(*rest), *a->slides - 1) << "the first tap starts a shortest solution";
}

// Leaving the scope while a job runs cancels it and joins the thread: the job has ended by then.
TEST(BackgroundSearch, DestroyingItEndsTheRunningJob) {
  std::atomic<int> ran{0}, ended{0};
  {
    BackgroundSearch search;
    search.Start(Endless(1, &ran, &ended));
    while (ran.load() == 0) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(ended.load(), 0);
  }
  EXPECT_EQ(ended.load(), 1);
}

}  // namespace
