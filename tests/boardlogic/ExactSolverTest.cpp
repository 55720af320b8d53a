// The exact search against the slide solver's breadth-first search up to ten cells and against stored minima beyond, its best first slide, and what a search cut short may claim.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/logic/BoardSolver.h"
#include "board/logic/OptimalSearch.h"
#include "board/logic/SearchTables.h"
#include "board/logic/SlideSolver.h"
#include "boardlogic/Arrangements.h"
#include "boardlogic/CatalogueBoards.h"
#include "boardlogic/ParMinima.h"

using namespace boardlogic;
using namespace boardlogic::arrangements;

namespace {

// Both limits are inclusive and count free cells, not the entry's totalTiles: a board of nine with
// one stone counts as eight. The boards can be moved out because the loop owns the temporary
// vector.
std::vector<CatalogueBoard> BoardsOf(int minCells, int maxCells) {
  std::vector<CatalogueBoard> out;
  for (CatalogueBoard& b : CatalogueBoards())
    if (static_cast<int>(b.cells.size()) >= minCells && static_cast<int>(b.cells.size()) <= maxCells)
      out.push_back(std::move(b));
  return out;
}

std::shared_ptr<SearchTables> BuiltTables(const std::vector<Vec3>& cells) {
  auto t = SearchTables::For(cells);
  if (!t) return nullptr;
  while (!t->Build(int64_t{1} << 22)) {
  }
  return std::make_shared<SearchTables>(std::move(*t));
}

BoardSolver::Answer Solve(std::shared_ptr<SearchTables> tables, const std::vector<Vec3>& cells, const std::vector<int>& at,
                          BoardSolver::Budgets budgets = {}, int64_t slice = int64_t{1} << 20) {
  BoardSolver solver(std::move(tables), cells, at, budgets);
  while (!solver.Step(slice)) {
  }
  return solver.Result();
}

// Proven shortest by the search: an exact search from the arrangement after it.
std::optional<int> Least(const std::shared_ptr<SearchTables>& tables, const std::vector<int>& at) {
  OptimalSearch search(tables, at, int64_t{1} << 40);
  while (search.Run(int64_t{1} << 20) == OptimalSearch::Outcome::Running) {
  }
  return search.Slides();
}

// A ring of six cells: tiles keep their cyclic order, so only 6 x 5 arrangements are reachable.
const std::vector<Vec3> kRing = {{0, 0, 0},      {1, 0, 0},      {1.5f, -0.86f, 0},
                                 {1, -1.72f, 0}, {0, -1.72f, 0}, {-0.5f, -0.86f, 0}};

// A sweep of the catalogue: breadth-first search on every board of up to ten cells.
TEST(ExactSearchSlow, ParIsTheBreadthFirstMinimumOnEveryCatalogueBoardUpToTenCells) {
  const auto boards = BoardsOf(1, kMaxSolverCells);
  ASSERT_GE(boards.size(), 30u);
  for (const CatalogueBoard& b : boards) {
    SCOPED_TRACE("entry " + std::to_string(b.entry) + ", " + std::to_string(b.cells.size()) + " cells");
    // Breadth-first search is slowest on the largest boards.
    const unsigned seeds = b.cells.size() >= 10 ? 2 : 8;
    for (unsigned seed = 0; seed < seeds; ++seed) {
      const std::vector<int> at = RandomArrangement(b.cells.size(), seed * 7919u + static_cast<unsigned>(b.entry + 20));
      const auto bfs = ShortestSlideSolution(b.cells, at, 200);
      ASSERT_TRUE(bfs.has_value());
      const BoardSolver::Answer a = Solve(nullptr, b.cells, at);
      ASSERT_EQ(a.par, bfs) << "seed " << seed;
      EXPECT_EQ(a.target, std::nullopt) << "a proven board has no target";
      EXPECT_EQ(static_cast<int>(a.taps.size()), *bfs);
      EXPECT_EQ(Play(b.cells, at, a.taps), Solved(b.cells.size())) << "the taps solve the board";
      if (*bfs > 0) {
        auto after = Play(b.cells, at, {a.taps.front()});
        ASSERT_TRUE(after.has_value()) << "the best move is a legal slide";
        EXPECT_EQ(ShortestSlideSolution(b.cells, *after, 200), *bfs - 1) << "the best move starts a shortest solution";
      }
    }
  }
}

class StoredMinimum : public ::testing::TestWithParam<ParMinimum> {};

TEST_P(StoredMinimum, ParIsTheStoredMinimumAndItsFirstSlideKeepsIt) {
  const ParMinimum& m = GetParam();
  const std::vector<Vec3>& cells = CellsOfEntry(m.entry);
  ASSERT_EQ(cells.size(), m.at.size());
  auto tables = BuiltTables(cells);
  ASSERT_NE(tables, nullptr);
  ASSERT_TRUE(tables->Exact());
  const BoardSolver::Answer a = Solve(tables, cells, m.at);
  ASSERT_EQ(a.par, m.minimum);
  EXPECT_EQ(a.target, std::nullopt);
  EXPECT_EQ(Play(cells, m.at, a.taps), Solved(cells.size()));
  auto after = Play(cells, m.at, {a.taps.front()});
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(Least(tables, *after), m.minimum - 1) << "the best move starts a shortest solution";
}

std::string MinimumName(const ::testing::TestParamInfo<ParMinimum>& info) {
  const int e = info.param.entry;
  return "entry" + std::string(e < 0 ? "Minus" : "") + std::to_string(e < 0 ? -e : e) + "_" +
         std::to_string(info.param.at.size()) + "cells_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(CampaignBoards, StoredMinimum, ::testing::ValuesIn(ParMinima()), MinimumName);

// Out of budget the search says nothing is proven; what the solver shows then is a target,
// which is a solution, and never called a par.
TEST(ExactSearch, ASearchCutShortProvesNothingAndItsTargetIsNoPar) {
  const ParMinimum& m = ParMinima().at(5);  // fourteen cells, least 60
  const std::vector<Vec3>& cells = CellsOfEntry(m.entry);
  auto tables = BuiltTables(cells);
  ASSERT_NE(tables, nullptr);
  OptimalSearch starved(tables, m.at, 1000);
  while (starved.Run(64) == OptimalSearch::Outcome::Running) {
  }
  EXPECT_EQ(starved.Result(), OptimalSearch::Outcome::OutOfBudget);
  EXPECT_EQ(starved.Slides(), std::nullopt);
  EXPECT_LE(starved.LowerBound(), m.minimum);

  BoardSolver::Budgets budgets;
  budgets.exactNodes = 1000;
  const BoardSolver::Answer a = Solve(tables, cells, m.at, budgets);
  EXPECT_EQ(a.par, std::nullopt);
  ASSERT_TRUE(a.target.has_value());
  EXPECT_GE(*a.target, m.minimum);
  EXPECT_EQ(static_cast<int>(a.taps.size()), *a.target);
  EXPECT_EQ(Play(cells, m.at, a.taps), Solved(cells.size()));
  EXPECT_LE(a.lowerBound, m.minimum);
}

TEST(ExactSearch, UnsolvableAndMalformedArrangementsGetNoAnswer) {
  const struct {
    const char* name;
    std::vector<int> at;
  } cases[] = {
      {"two tiles exchanged on a ring", {1, 0, 2, 3, 4, -1}},
      {"two empty cells", {0, 1, 2, 3, -1, -1}},
      {"a tile twice", {0, 0, 2, 3, 4, -1}},
      {"a tile number out of range", {0, 1, 2, 3, 5, -1}},
      {"no empty cell", {0, 1, 2, 3, 4, 5}},
      {"one cell short", {0, 1, 2, 3, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BoardSolver::Answer a = Solve(nullptr, kRing, c.at);
    EXPECT_FALSE(a.Solvable());
    EXPECT_TRUE(a.taps.empty());
  }
  // Going round the ring the other way keeps the tiles' cyclic order: five slides.
  EXPECT_EQ(Solve(nullptr, kRing, {-1, 0, 1, 2, 3, 4}).par, 5);
  const BoardSolver::Answer solved = Solve(nullptr, kRing, Solved(6));
  EXPECT_EQ(solved.par, 0);
  EXPECT_TRUE(solved.taps.empty());
}

// The browser runs the searches a few milliseconds a frame, the desktop on a thread in larger
// slices: both must give the same answer.
TEST(ExactSearch, TheSameAnswerHoweverTheWorkIsSliced) {
  const ParMinimum& m = ParMinima().at(1);  // twelve cells
  const std::vector<Vec3>& cells = CellsOfEntry(m.entry);
  std::vector<BoardSolver::Answer> answers;
  for (int64_t slice : {int64_t{1} << 22, int64_t{997}}) {
    auto t = SearchTables::For(cells);
    ASSERT_TRUE(t.has_value());
    answers.push_back(Solve(std::make_shared<SearchTables>(std::move(*t)), cells, m.at, {}, slice));
  }
  ASSERT_EQ(answers[0].par, m.minimum);
  EXPECT_EQ(answers[1].par, answers[0].par);
  EXPECT_EQ(answers[1].taps, answers[0].taps);
}

TEST(SearchTables, BoardsOfOneShapeShareTablesAndOnlySmallOnesAreExact) {
  std::vector<Vec3> moved = kRing;
  for (Vec3& p : moved) p = p + Vec3(7, -3.44f, 0);
  std::vector<Vec3> reordered = kRing;
  std::swap(reordered[0], reordered[2]);
  auto ring = SearchTables::For(kRing);
  ASSERT_TRUE(ring.has_value());
  EXPECT_TRUE(ring->Serves(moved)) << "the same neighbours elsewhere on the lattice";
  EXPECT_FALSE(ring->Serves(reordered)) << "other homes for the tiles are another board";
  const struct {
    int cells;
    bool planned, exact;
  } cases[] = {{1, false, false}, {2, true, true}, {16, true, true}, {17, true, false}, {32, true, false}, {33, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cells) + " cells");
    auto plan = SearchTables::PlanFor(c.cells);
    ASSERT_EQ(plan.has_value(), c.planned);
    if (!plan) continue;
    EXPECT_EQ(plan->exact, c.exact);
    int tiles = 0;
    for (int k : plan->groupSizes) tiles += k;
    EXPECT_EQ(tiles, c.cells - 1) << "every tile in one group of a split";
  }
}

}  // namespace
