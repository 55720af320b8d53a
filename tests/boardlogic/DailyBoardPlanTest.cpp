// Tests of the daily board's plan: the stored days' boards and their par, the calendar arithmetic, the limits over a year.
#include <gtest/gtest.h>

#include <set>

#include "board/logic/BoardLayout.h"
#include "board/logic/DailyBoardPlan.h"
#include "board/logic/BoardSolver.h"
#include "boardlogic/DailyBoards.h"

using namespace boardlogic;

namespace {

TEST(DailyBoardPlan, StoredDaysGiveTheirBoardsAndTheParIsTheProvenMinimum) {
  const auto stored = StoredDailyBoards();
  ASSERT_FALSE(stored.empty());
  for (const StoredDailyBoard& s : stored) {
    SCOPED_TRACE(s.date);
    const DailyPlan plan = DailyBoardPlan({s.year, s.month, s.day});
    EXPECT_EQ(plan.generator, s.generator);
    EXPECT_EQ(plan.totalTiles, s.totalTiles);
    EXPECT_EQ(plan.factor, s.factor);
    EXPECT_EQ(plan.stones, s.stones);
    EXPECT_EQ(plan.at, s.at);
    // The cells are the generator's own, so the game's build lays the same board.
    EXPECT_EQ(plan.cells, *LayoutGeneratedBoard(s.generator, s.totalTiles, s.factor, s.stones));
    const std::optional<int> par = BoardSolver::SolveHere(FreePositions(plan.cells), plan.at).par;
    ASSERT_TRUE(par);
    EXPECT_EQ(*par, s.minimum);
  }
}

TEST(DailyBoardPlan, NextDaysDiffer) {
  // A board that came back day after day would be no daily board.
  std::set<std::vector<int>> seen;
  const int64_t first = DayNumber({2027, 1, 1});
  for (int i = 0; i < 14; ++i) seen.insert(DailyBoardPlan(DateOfDay(first + i)).at);
  EXPECT_GE(seen.size(), 13u);
}

struct DateCase {
  CivilDate date;
  int64_t day;
};

TEST(DailyBoardPlan, DayNumbersFollowTheCalendar) {
  const DateCase cases[] = {
      {{1970, 1, 1}, 0},        {{1970, 1, 2}, 1},        {{2000, 2, 29}, 11016}, {{2000, 3, 1}, 11017},
      {{2026, 12, 31}, 20818},  {{2027, 1, 1}, 20819},    {{2028, 2, 29}, 21243}, {{1969, 12, 31}, -1},
  };
  for (const DateCase& c : cases) {
    EXPECT_EQ(DayNumber(c.date), c.day) << DateText(c.date);
    EXPECT_EQ(DateOfDay(c.day), c.date) << c.day;
    EXPECT_EQ(DateFromKey(DateKey(c.date)), c.date.year >= 1970 ? std::optional(c.date) : std::nullopt);
  }
}

TEST(DailyBoardPlan, KeysThatAreNoDayAreRefused) {
  for (int key : {0, -20270102, 20270230, 20271301, 20270100, 20270001, 20230229, 99999999})
    EXPECT_FALSE(DateFromKey(key)) << key;
  EXPECT_EQ(DateFromKey(20240229), (CivilDate{2024, 2, 29}));
  EXPECT_EQ(DateText({2027, 1, 2}), "2027-01-02");
}

// Every day of a year: within the free-cell limits, every free cell reachable, stones off the
// empty cell's place, never handed over looking solved.
TEST(DailyBoardPlan, EveryDayOfAYearFitsTheLimits) {
  const int64_t first = DayNumber({2027, 1, 1});
  std::set<int> sizes;
  for (int i = 0; i < 366; ++i) {
    const DailyPlan plan = DailyBoardPlan(DateOfDay(first + i));
    SCOPED_TRACE(DateText(plan.date));
    const auto free = FreePositions(plan.cells);
    ASSERT_GE(static_cast<int>(free.size()), kDailyMinFreeCells);
    ASSERT_LE(static_cast<int>(free.size()), kDailyMaxFreeCells);
    sizes.insert(static_cast<int>(free.size()));
    ASSERT_EQ(plan.at.size(), free.size());
    int home = 0;
    for (size_t c = 0; c + 1 < plan.at.size(); ++c) home += plan.at[c] == static_cast<int>(c);
    EXPECT_FALSE(ShufflePassTooTidy(home, static_cast<int>(free.size()) - 1));
    EXPECT_EQ(plan.cells.back().kind, CellKind::Empty);
  }
  // Every size between the limits is offered in a year, the largest included.
  EXPECT_EQ(static_cast<int>(sizes.size()), kDailyMaxFreeCells - kDailyMinFreeCells + 1);
}

// The par of every day of two months is proven by the search the game runs.
TEST(DailyBoardPlanSlow, EveryDayHasAProvenPar) {
  const int64_t first = DayNumber({2027, 3, 1});
  for (int i = 0; i < 61; ++i) {
    const DailyPlan plan = DailyBoardPlan(DateOfDay(first + i));
    EXPECT_TRUE(BoardSolver::SolveHere(FreePositions(plan.cells), plan.at).par) << DateText(plan.date);
  }
}

}  // namespace
