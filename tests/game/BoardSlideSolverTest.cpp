// The shortest slide solution of small boards.
#include <gtest/gtest.h>

#include "board/logic/BoardLayout.h"
#include "board/logic/SlideSolver.h"

namespace {

using boardlogic::ShortestSlideSolution;

// A triangle of three cells: tile 0 on (-0.5, 0), tile 1 on (-1, -0.86), empty home (0, -0.86).
const std::vector<Vec3> kTriangle = {{-0.5f, 0, 0}, {-1, -0.86f, 0}, {0, -0.86f, 0}};

TEST(SlideSolverTest, KnownDistancesAndLimits) {
  struct Case {
    const char* name;
    std::vector<int> at;
    int limit;
    std::optional<int> want;
  };
  const Case cases[] = {
      {"solved", {0, 1, -1}, 0, 0},
      {"one slide away", {-1, 1, 0}, 5, 1},
      {"exchanged tiles need three slides round the triangle", {1, 0, -1}, 10, 3},
      {"not within the limit", {1, 0, -1}, 2, std::nullopt},
      {"malformed: two empty cells", {-1, -1, 0}, 10, std::nullopt},
      {"malformed: a tile twice", {0, 0, -1}, 10, std::nullopt},
      {"malformed: wrong size", {0, -1}, 10, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShortestSlideSolution(kTriangle, c.at, c.limit), c.want);
  }
}

TEST(SlideSolverTest, ABoardThatCannotBeSolvedBySlidingHasNoSolutionAtAnyDepth) {
  // Two cells in a line: the exchanged arrangement of a path cannot be reached.
  const std::vector<Vec3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  EXPECT_EQ(ShortestSlideSolution(line, std::vector<int>{1, 0, -1}, 50), std::nullopt);
  EXPECT_EQ(ShortestSlideSolution(line, std::vector<int>{0, -1, 1}, 50), 1);
}

TEST(SlideSolverTest, NineCellBoardsAreSearchedAndLargerOnesRefused) {
  auto cells9 = boardlogic::CreateHexTilesBoxLayout(9, 3, {});
  std::vector<Vec3> p9;
  for (auto& c : cells9) p9.push_back(c.position);
  // The empty cell moved two slides away along its row.
  std::vector<int> at = {0, 1, 2, 3, 4, 5, -1, 6, 7};
  // cells 6,7,8 are the last row: empty on 6 means tiles 6 and 7 each slid once to the right.
  EXPECT_EQ(ShortestSlideSolution(p9, at, 30), 2);
  std::vector<Vec3> p11(11);
  for (int i = 0; i < 11; ++i) p11[static_cast<size_t>(i)] = Vec3(static_cast<float>(i), 0, 0);
  std::vector<int> at11 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1};
  EXPECT_EQ(ShortestSlideSolution(p11, at11, 5), std::nullopt);
}

}  // namespace
