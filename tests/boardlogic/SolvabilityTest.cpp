// Tests of the solvability checker on known graphs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/logic/BoardLayout.h"
#include "board/logic/Solvability.h"

using namespace boardlogic;

namespace {

constexpr float H = 0.86f;

// The six neighbours of (x, y) on the lattice.
std::vector<Vec3> Ring(float x, float y) {
  return {Vec3(x - 0.5f, y + H), Vec3(x + 0.5f, y + H), Vec3(x - 1, y), Vec3(x + 1, y),
          Vec3(x - 0.5f, y - H), Vec3(x + 0.5f, y - H)};
}

std::vector<Vec3> Hexagon7() {
  std::vector<Vec3> cells = Ring(0, 0);
  cells.push_back(Vec3(0, 0));
  return cells;
}

struct GraphCase {
  const char* name;
  std::vector<Vec3> cells;
  Solvability expected;
};

void PrintTo(const GraphCase& c, std::ostream* os) { *os << c.name; }

class KnownGraphs : public ::testing::TestWithParam<GraphCase> {};

TEST_P(KnownGraphs, Classified) {
  EXPECT_EQ(CheckSolvability(GetParam().cells), GetParam().expected)
      << SolvabilityText(CheckSolvability(GetParam().cells));
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, KnownGraphs,
    ::testing::Values(
        GraphCase{"NoCells", {}, Solvability::NoCells},
        GraphCase{"OneCell", {Vec3(0, 0)}, Solvability::Solvable},
        GraphCase{"OneTileTwoCells", {Vec3(0, 0), Vec3(1, 0)}, Solvability::Solvable},
        // The guided tutorial's triangle: two tiles on three cells reach every arrangement.
        GraphCase{"Triangle", {Vec3(-0.5f, 0), Vec3(-1, -H), Vec3(0, -H)}, Solvability::Solvable},
        GraphCase{"PathOfThree", {Vec3(0, 0), Vec3(1, 0), Vec3(2, 0)}, Solvability::CutVertex},
        GraphCase{"TwoTriangles", {Vec3(0, 0), Vec3(1, 0), Vec3(0.5f, -H), Vec3(5, 0), Vec3(6, 0), Vec3(5.5f, -H)},
                  Solvability::Disconnected},
        // Two triangles meeting in one cell.
        GraphCase{"BowTie", {Vec3(0, 0), Vec3(1, 0), Vec3(0.5f, -H), Vec3(0, -2 * H), Vec3(1, -2 * H)},
                  Solvability::CutVertex},
        GraphCase{"RingOfSix", Ring(0, 0), Solvability::Cycle},
        // A square grid 1.2 apart: sides are neighbours, diagonals (1.70) are not.
        GraphCase{"BipartiteGrid",
                  {Vec3(0, 0), Vec3(1.2f, 0), Vec3(2.4f, 0), Vec3(0, 1.2f), Vec3(1.2f, 1.2f), Vec3(2.4f, 1.2f),
                   Vec3(0, 2.4f), Vec3(1.2f, 2.4f), Vec3(2.4f, 2.4f)},
                  Solvability::Bipartite},
        // u=(0,0) and v=(2,0) joined through (1,0), and through two cells above and two below.
        GraphCase{"Theta0",
                  {Vec3(0, 0), Vec3(2, 0), Vec3(1, 0), Vec3(0.3f, 1.4f), Vec3(1.7f, 1.4f), Vec3(0.3f, -1.4f),
                   Vec3(1.7f, -1.4f)},
                  Solvability::Theta0},
        // The same with one more cell on the upper path (2, 4, 3 edges): an ordinary board.
        GraphCase{"ThetaLonger",
                  {Vec3(0, 0), Vec3(2, 0), Vec3(1, 0), Vec3(-0.2f, 1.4f), Vec3(1, 2.2f), Vec3(2.2f, 1.4f),
                   Vec3(0.3f, -1.4f), Vec3(1.7f, -1.4f)},
                  Solvability::Solvable},
        GraphCase{"Hexagon", Hexagon7(), Solvability::Solvable}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Solvability, StonesAreLeftOutOfTheGraph) {
  // A hexagon of seven with a stone in the middle is a ring of six free cells.
  std::vector<BoardCell> cells;
  int label = 1;
  for (Vec3 p : Ring(0, 0)) cells.push_back({p, CellKind::Tile, label++});
  cells.push_back({Vec3(0, 0), CellKind::Stone, 0});
  EXPECT_EQ(CheckBoardSolvability(cells), Solvability::Cycle);
  cells.back().kind = CellKind::Tile;
  EXPECT_EQ(CheckBoardSolvability(cells), Solvability::Solvable);
}

TEST(Solvability, StoneThatSplitsAGeneratedBoard) {
  // Box rows of four with stones across the middle row but one: that one cell becomes a cut.
  std::vector<int> stones = {4, 5, 6};
  auto cells = CreateHexTilesBoxLayout(12, 4, stones);
  EXPECT_EQ(CheckBoardSolvability(cells), Solvability::CutVertex);
  std::vector<int> wall = {4, 5, 6, 7};
  EXPECT_EQ(CheckBoardSolvability(CreateHexTilesBoxLayout(12, 4, wall)), Solvability::Disconnected);
  EXPECT_EQ(CheckBoardSolvability(CreateHexTilesBoxLayout(12, 4, {})), Solvability::Solvable);
}

}  // namespace
