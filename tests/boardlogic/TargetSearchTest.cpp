// The target of boards beyond the exact search: a real solution, never shorter than what is proven, and never called a par unless it meets a lower bound.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/logic/BoardSolver.h"
#include "board/logic/SlideSolver.h"
#include "board/logic/StepwiseSolution.h"
#include "board/logic/TargetSearch.h"
#include "boardlogic/Arrangements.h"
#include "boardlogic/CatalogueBoards.h"

using namespace boardlogic;
using namespace boardlogic::arrangements;

namespace {

BoardSolver::Answer Solve(const std::vector<Vec3>& cells, const std::vector<int>& at, int64_t targetNodes) {
  std::shared_ptr<SearchTables> tables;
  if (auto t = SearchTables::For(cells)) tables = std::make_shared<SearchTables>(std::move(*t));
  BoardSolver::Budgets budgets;
  budgets.target.nodeBudget = targetNodes;
  BoardSolver solver(tables, cells, at, budgets);
  while (!solver.Step(int64_t{1} << 20)) {
  }
  return solver.Result();
}

// Boards of 17 and more free cells: the exact search never starts, and what comes back is a
// target whose taps solve the board and which no lower bound beats.
TEST(TargetSearch, BeyondSixteenCellsTheAnswerIsATargetThatSolves) {
  for (int entry : {47, 49, 43}) {
    const std::vector<Vec3>& cells = CellsOfEntry(entry);
    ASSERT_GT(cells.size(), static_cast<size_t>(kMaxExactCells));
    SCOPED_TRACE("entry " + std::to_string(entry) + ", " + std::to_string(cells.size()) + " cells");
    const std::vector<int> at = RandomArrangement(cells.size(), 31u + static_cast<unsigned>(entry));
    const BoardSolver::Answer a = Solve(cells, at, 1'000'000);
    ASSERT_TRUE(a.target.has_value());
    EXPECT_EQ(a.par, std::nullopt) << "nothing was proven";
    EXPECT_EQ(static_cast<int>(a.taps.size()), *a.target);
    EXPECT_EQ(Play(cells, at, a.taps), Solved(cells.size()));
    EXPECT_GT(*a.target, a.lowerBound) << "a target no longer than a lower bound would be a par";
    EXPECT_GT(a.lowerBound, 0);
  }
}

// On a board the slide solver takes, the target is never shorter than the least, and where it
// meets the lower bound it is proven after all.
TEST(TargetSearch, NeverShorterThanTheLeastAndAParOnlyAtALowerBound) {
  const std::vector<Vec3>& cells = CellsOfEntry(14);  // ten cells
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::vector<int> at = RandomArrangement(cells.size(), seed);
    const int least = *ShortestSlideSolution(cells, at, 200);
    TargetSearch::Limits limits;
    limits.nodeBudget = 200'000;
    TargetSearch search(cells, at, nullptr, limits);
    while (!search.Run(5000)) {
    }
    ASSERT_TRUE(search.Best().has_value());
    EXPECT_GE(static_cast<int>(search.Best()->size()), least);
    EXPECT_LE(search.LowerBound(), least);
    EXPECT_EQ(Play(cells, at, *search.Best()), Solved(cells.size()));
  }
  // The stepwise first solution on its own.
  const std::vector<int> at = RandomArrangement(cells.size(), 9);
  auto steps = StepwiseSolution(cells, at);
  ASSERT_TRUE(steps.has_value());
  EXPECT_EQ(Play(cells, at, *steps), Solved(cells.size()));
}

// A long two-row strip (26 cells) as the game shuffled it: each step's tile comes from the far
// end, past the tiles home so far, which a step searched by slides plus estimate alone could
// not find within its room.
TEST(TargetSearch, StepwiseSolvesAShuffledLongStrip) {
  const std::vector<Vec3>& cells = CellsOfEntry(41);
  ASSERT_EQ(cells.size(), 26u);
  const std::vector<int> at = {15, 13, 14, 1, 21, 19, 5, 16, 0, 4, 23, 24, 12, 20, 6, 2, 22, 17, -1, 3, 10, 18, 8, 9, 11, 7};
  auto steps = StepwiseSolution(cells, at);
  ASSERT_TRUE(steps.has_value());
  EXPECT_EQ(Play(cells, at, *steps), Solved(cells.size()));
}

TEST(TargetSearch, NothingForAMalformedArrangementAndNoTapsWhenSolved) {
  const std::vector<Vec3>& cells = CellsOfEntry(47);
  std::vector<int> twice = Solved(cells.size());
  twice[0] = twice[1];
  const TargetSearch::Limits limits;
  EXPECT_FALSE(TargetSearch(cells, twice, nullptr, limits).Best().has_value());
  EXPECT_FALSE(StepwiseSolution(cells, twice).has_value());
  TargetSearch solved(cells, Solved(cells.size()), nullptr, limits);
  EXPECT_TRUE(solved.Done());
  ASSERT_TRUE(solved.Best().has_value());
  EXPECT_TRUE(solved.Best()->empty());
  const BoardSolver::Answer a = Solve(cells, Solved(cells.size()), 1000);
  EXPECT_EQ(a.par, 0);
  EXPECT_EQ(a.target, std::nullopt);
}

}  // namespace
