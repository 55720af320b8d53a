// The par solvers against the slide solver's breadth-first search: distance table, optimal search, best-move hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "board/logic/DistanceTable.h"
#include "board/logic/HintSearch.h"
#include "board/logic/OptimalSearch.h"
#include "board/logic/ParSolver.h"
#include "board/logic/SlideSolver.h"
#include "boardlogic/Arrangements.h"
#include "boardlogic/CatalogueBoards.h"

using namespace boardlogic;
using namespace boardlogic::arrangements;

namespace {

std::vector<CatalogueBoard> BoardsOf(int minCells, int maxCells) {
  std::vector<CatalogueBoard> out;
  for (CatalogueBoard& b : CatalogueBoards())
    if (static_cast<int>(b.cells.size()) >= minCells && static_cast<int>(b.cells.size()) <= maxCells)
      out.push_back(std::move(b));
  return out;
}

// A ring of six cells: tiles keep their cyclic order, so only 6 x 5 arrangements are reachable.
const std::vector<Vec3> kRing = {{0, 0, 0},      {1, 0, 0},      {1.5f, -0.86f, 0},
                                 {1, -1.72f, 0}, {0, -1.72f, 0}, {-0.5f, -0.86f, 0}};

// A sweep of the whole catalogue: every shape of ten cells is a table of its own to build.
TEST(DistanceTableSlow, ParIsTheBreadthFirstMinimumOnEverySmallCatalogueBoard) {
  const auto boards = BoardsOf(1, kMaxTableCells);
  ASSERT_GE(boards.size(), 30u);
  for (const CatalogueBoard& b : boards) {
    SCOPED_TRACE("entry " + std::to_string(b.entry) + ", " + std::to_string(b.cells.size()) + " cells");
    auto table = DistanceTable::Shared(b.cells);
    ASSERT_NE(table, nullptr);
    // Every catalogue board is fair, so sliding reaches every arrangement.
    uint64_t all = 1;
    for (size_t k = 2; k <= b.cells.size(); ++k) all *= k;
    EXPECT_EQ(table->Reachable(), all);
    // Random shuffles are hardest on the largest boards, where breadth-first search is slowest.
    const unsigned seeds = b.cells.size() >= 10 ? 6 : 25;
    for (unsigned seed = 0; seed < seeds; ++seed) {
      const std::vector<int> at = RandomArrangement(b.cells.size(), seed * 7919u + static_cast<unsigned>(b.entry));
      auto bfs = ShortestSlideSolution(b.cells, at, 200);
      ASSERT_TRUE(bfs.has_value());
      Par par = FindPar(b.cells, at);
      ASSERT_EQ(par.slides, bfs) << "seed " << seed;
      auto taps = table->Taps(at);
      ASSERT_TRUE(taps.has_value());
      EXPECT_EQ(static_cast<int>(taps->size()), *bfs);
      EXPECT_EQ(Play(b.cells, at, *taps), Solved(b.cells.size())) << "the table's taps solve the board";
      if (*bfs > 0) {
        ASSERT_TRUE(par.firstTap.has_value());
        auto after = Play(b.cells, at, {*par.firstTap});
        ASSERT_TRUE(after.has_value()) << "the best tap is a legal slide";
        EXPECT_EQ(ShortestSlideSolution(b.cells, *after, 200), *bfs - 1) << "the best tap starts a shortest solution";
      } else {
        EXPECT_EQ(par.firstTap, std::nullopt);
      }
    }
  }
}

TEST(DistanceTable, SolvingByTheBestTapTakesExactlyPar) {
  // Shuffles of eight and nine cells already lie more than 15 slides out, where the table's
  // count wraps; one board of ten cells adds the largest table.
  std::vector<CatalogueBoard> boards = BoardsOf(8, kMaxTableCells - 1);
  boards.push_back(BoardsOf(kMaxTableCells, kMaxTableCells).at(0));
  for (const CatalogueBoard& b : boards) {
    SCOPED_TRACE("entry " + std::to_string(b.entry));
    for (unsigned seed = 0; seed < 10; ++seed) {
      std::vector<int> at = RandomArrangement(b.cells.size(), seed + 1000u);
      const Par start = FindPar(b.cells, at);
      ASSERT_TRUE(start.slides.has_value());
      int slides = 0;
      for (Par p = start; p.firstTap && slides <= *start.slides; p = FindPar(b.cells, at), ++slides) {
        auto after = Play(b.cells, at, {*p.firstTap});
        ASSERT_TRUE(after.has_value());
        at = *after;
      }
      EXPECT_EQ(at, Solved(b.cells.size()));
      EXPECT_EQ(slides, *start.slides);
    }
  }
}

TEST(DistanceTable, UnreachableAndMalformedArrangementsHaveNoPar) {
  auto ring = DistanceTable::Build(kRing);
  ASSERT_TRUE(ring.has_value());
  EXPECT_EQ(ring->Reachable(), 30u);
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
    EXPECT_EQ(ring->Distance(c.at), std::nullopt);
    EXPECT_EQ(ring->BestTap(c.at), std::nullopt);
    EXPECT_EQ(FindPar(kRing, c.at).slides, std::nullopt);
  }
  // Going round the ring the other way is solvable: the tiles' cyclic order is kept.
  EXPECT_EQ(ring->Distance(std::vector<int>{-1, 0, 1, 2, 3, 4}), 5);
  EXPECT_EQ(ring->Distance(Solved(6)), 0);
  EXPECT_EQ(ring->BestTap(Solved(6)), std::nullopt);
}

TEST(DistanceTable, BoardsOfOneShapeShareOneTable) {
  std::vector<Vec3> moved = kRing;
  for (Vec3& p : moved) p = p + Vec3(7, -3.44f, 0);
  std::vector<Vec3> reordered = kRing;
  std::swap(reordered[0], reordered[2]);
  auto a = DistanceTable::Shared(kRing);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(DistanceTable::Shared(moved), a) << "the same neighbours elsewhere on the lattice";
  EXPECT_NE(DistanceTable::Shared(reordered), a) << "other homes for the tiles are another board";
  std::vector<Vec3> eleven(11);
  for (int i = 0; i < 11; ++i) eleven[static_cast<size_t>(i)] = Vec3(static_cast<float>(i), 0, 0);
  EXPECT_EQ(DistanceTable::Shared(eleven), nullptr);
  EXPECT_EQ(DistanceTable::Shared({}), nullptr);
}

TEST(OptimalSearch, AgreesWithBreadthFirstSearchWhereverBothRun) {
  // Up to nine cells one database holds every tile, so its bound is exact; at ten the tiles
  // split into two groups and the bound first falls short. Each shape of ten cells costs its
  // own databases, so two of them get more shuffles instead of all of them a few.
  std::vector<CatalogueBoard> boards = BoardsOf(3, kMaxTableCells - 1);
  const std::vector<CatalogueBoard> ten = BoardsOf(kMaxTableCells, kMaxTableCells);
  ASSERT_GE(ten.size(), 2u);
  boards.push_back(ten.front());
  boards.push_back(ten.back());
  for (const CatalogueBoard& b : boards) {
    SCOPED_TRACE("entry " + std::to_string(b.entry));
    const unsigned seeds = static_cast<int>(b.cells.size()) == kMaxTableCells ? 24 : 8;
    for (unsigned seed = 0; seed < seeds; ++seed) {
      const std::vector<int> at = RandomArrangement(b.cells.size(), seed * 31u + 5u);
      OptimalResult found = OptimalSlideSolution(b.cells, at, int64_t{1} << 40);
      ASSERT_TRUE(found.slides.has_value());
      EXPECT_EQ(found.slides, ShortestSlideSolution(b.cells, at, 200)) << "seed " << seed;
      EXPECT_EQ(static_cast<int>(found.taps.size()), *found.slides);
      EXPECT_EQ(Play(b.cells, at, found.taps), Solved(b.cells.size()));
    }
  }
}

TEST(OptimalSearch, ProvesParOnLargerBoardsOrGivesNone) {
  // Each new shape costs its databases' build. Eleven and twelve cells, right past the tables,
  // split their tiles into two groups (seven and three, six and five); fourteen into three
  // (five, five and three). Thirteen would only add two groups of six, the dearest to build.
  std::vector<CatalogueBoard> boards;
  for (int cells : {kMaxTableCells + 1, kMaxTableCells + 2, 14}) boards.push_back(BoardsOf(cells, cells).at(0));
  for (const CatalogueBoard& b : boards) {
    SCOPED_TRACE("entry " + std::to_string(b.entry));
    for (unsigned seed = 0; seed < 4; ++seed) {
      const int scramble = 12 + 2 * static_cast<int>(seed);
      const std::vector<int> at = Scrambled(b.cells, scramble, seed + 77u);
      OptimalResult found = OptimalSlideSolution(b.cells, at);
      ASSERT_TRUE(found.slides.has_value()) << "a short scramble is within the budget";
      EXPECT_LE(*found.slides, scramble);
      EXPECT_EQ(Play(b.cells, at, found.taps), Solved(b.cells.size()));
      // Every arrangement along the solution is expanded once, so a budget one short of the
      // solution cannot finish: it gives no par, never a longer count.
      if (*found.slides > 0) {
        OptimalResult starved = OptimalSlideSolution(b.cells, at, *found.slides - 1);
        EXPECT_EQ(starved.slides, std::nullopt);
        EXPECT_TRUE(starved.taps.empty());
      }
    }
  }
}

TEST(OptimalSearch, UnsolvableAndMalformedArrangementsHaveNoPar) {
  // The ring's databases already know the exchanged tiles can never both get home.
  EXPECT_EQ(OptimalSlideSolution(kRing, std::vector<int>{1, 0, 2, 3, 4, -1}).slides, std::nullopt);
  EXPECT_EQ(OptimalSlideSolution(kRing, std::vector<int>{0, 0, 2, 3, 4, -1}).slides, std::nullopt);
  EXPECT_EQ(OptimalSlideSolution(kRing, std::vector<int>{0, 1, 2, -1}).slides, std::nullopt);
  EXPECT_EQ(OptimalSlideSolution(kRing, Solved(6)).slides, 0);
}

// A sweep of the whole catalogue: the par of every board of up to ten cells reads its table.
TEST(HintSearchSlow, TheWeightedPlanIsLegalOnEveryBoardAndNeverShorterThanPar) {
  for (const CatalogueBoard& b : BoardsOf(6, 40)) {
    SCOPED_TRACE("entry " + std::to_string(b.entry) + ", " + std::to_string(b.cells.size()) + " cells");
    const bool small = b.cells.size() <= static_cast<size_t>(kMaxTableCells);
    const std::vector<int> at = small ? RandomArrangement(b.cells.size(), 3u) : Scrambled(b.cells, 30, 3u);
    auto plan = WeightedHintPlan(b.cells, at);
    ASSERT_TRUE(plan.has_value());
    ASSERT_FALSE(plan->taps.empty());
    auto after = Play(b.cells, at, plan->taps);
    ASSERT_TRUE(after.has_value()) << "every tap of the plan slides";
    if (plan->solves) {
      EXPECT_EQ(*after, Solved(b.cells.size()));
    }
    if (small) {
      ASSERT_TRUE(plan->solves) << "a small board is solved within the budget";
      EXPECT_GE(static_cast<int>(plan->taps.size()), *FindPar(b.cells, at).slides);
    }
  }
}

TEST(HintSearch, TheBestMoveStartsAShortestSolutionWhereParIsProven) {
  int proven = 0;
  // Nine cells read a table, eleven run the optimal search.
  std::vector<CatalogueBoard> boards = BoardsOf(9, 9);
  for (CatalogueBoard& b : BoardsOf(kMaxTableCells + 1, kMaxTableCells + 1)) boards.push_back(std::move(b));
  for (const CatalogueBoard& b : boards) {
    for (unsigned seed = 11; seed < 15; ++seed) {
      SCOPED_TRACE("entry " + std::to_string(b.entry) + ", " + std::to_string(b.cells.size()) + " cells");
      const std::vector<int> at = RandomArrangement(b.cells.size(), seed);
      const Par par = FindPar(b.cells, at);
      if (b.cells.size() <= static_cast<size_t>(kMaxTableCells)) {
        ASSERT_TRUE(par.slides.has_value());
      }
      if (!par.slides) continue;  // a random shuffle of a larger board may be beyond the budget
      ++proven;
      auto hint = BestMoveHint(b.cells, at, kDefaultOptimalNodeBudget);
      ASSERT_TRUE(hint.has_value());
      auto after = Play(b.cells, at, {*hint});
      ASSERT_TRUE(after.has_value()) << "the hinted tile stands next to the empty cell";
      EXPECT_EQ(FindPar(b.cells, *after).slides, *par.slides - 1);
    }
  }
  EXPECT_GT(proven, 15);
  // Beyond the exact solvers' reach the hint is the weighted plan's first tap, at the same
  // budget: on the eleven cells above when the optimal search runs out of nodes, and on the
  // largest boards when it is given none. A small plan budget shows it as well as the game's.
  constexpr int64_t kPlanBudget = 20'000;
  const auto big = BoardsOf(25, 40);
  ASSERT_FALSE(big.empty());
  const struct {
    const char* name;
    std::vector<Vec3> cells;
    int64_t exactBudget;
  } beyond[] = {
      {"the optimal search runs out", BoardsOf(kMaxTableCells + 1, kMaxTableCells + 1).at(0).cells, 1},
      {"no optimal search", big.front().cells, 0},
  };
  for (const auto& c : beyond) {
    SCOPED_TRACE(c.name);
    const std::vector<int> at = RandomArrangement(c.cells.size(), 5u);
    // (Asking the largest board's search for its answer would build its databases after all.)
    if (c.exactBudget > 0) {
      ASSERT_FALSE(OptimalSlideSolution(c.cells, at, c.exactBudget).slides.has_value());
    }
    auto plan = WeightedHintPlan(c.cells, at, kPlanBudget);
    ASSERT_TRUE(plan && !plan->taps.empty());
    EXPECT_EQ(BestMoveHint(c.cells, at, c.exactBudget, kPlanBudget), plan->taps.front());
  }
}

TEST(HintSearch, NothingToHintOnASolvedOrMalformedBoard) {
  EXPECT_EQ(WeightedHintPlan(kRing, Solved(6)), std::nullopt);
  EXPECT_EQ(BestMoveHint(kRing, Solved(6), 1000), std::nullopt);
  EXPECT_EQ(BestMoveHint(kRing, std::vector<int>{0, 1, -1}, 1000), std::nullopt);
}

}  // namespace
