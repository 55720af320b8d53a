// Tests of the generated board layouts, their labels, camera framing and the lattice spacing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/logic/BoardLayout.h"
#include "board/logic/Solvability.h"

using namespace boardlogic;

namespace {

// The y of row `row` as the build computes it: -0.86 added as a float once per row.
float RowY(int row) {
  float y = 0;
  // Each addition rounds to a float, and the tests compare y exactly, so a product in place of
  // this loop would fail on some rows.
  for (int i = 0; i < row; ++i) y += -0.86f;
  return y;
}

// One character per cell: 'S' stone, 'E' empty, else the label; rows split by '|'.
std::string Picture(const std::vector<BoardCell>& cells) {
  std::string out;
  for (size_t i = 0; i < cells.size(); ++i) {
    // A new row is recognised by an exact change of y, which works because the cells of one row
    // share the same float. Three cells at y 0, -0.86 and -0.86 give "1 | 2 3".
    if (i > 0) out += cells[i].position.y == cells[i - 1].position.y ? " " : " | ";
    const BoardCell& c = cells[i];
    out += c.kind == CellKind::Stone ? "S" : c.kind == CellKind::Empty ? "E" : std::to_string(c.label);
  }
  return out;
}

// Input and expected result of one generated board. The stones are zero-based cell indices, while
// the picture shows labels counted from 1 that skip the stones. The row count serves to find the y
// of the last cell.
struct LayoutCase {
  const char* name;
  int generator;
  int totalTiles;
  int factor;
  std::vector<int> stones;
  const char* picture;
  std::vector<float> xs;  // x of every cell, in build order
  int rows;
  CameraFrame camera;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutExamples : public ::testing::TestWithParam<LayoutCase> {};

// Compares the board as a picture first, which shows a wrong row break or label at a glance, and
// then the exact coordinates and the camera.
TEST_P(LayoutExamples, CellsRowsLabelsAndCamera) {
  const LayoutCase& c = GetParam();
  auto cells = LayoutGeneratedBoard(c.generator, c.totalTiles, c.factor, c.stones);
  ASSERT_TRUE(cells.has_value());
  ASSERT_EQ(static_cast<int>(cells->size()), c.totalTiles);
  EXPECT_EQ(Picture(*cells), c.picture);
  // The loop indexes both lists together, so a length mismatch has to stop the test first.
  ASSERT_EQ(cells->size(), c.xs.size());
  for (size_t i = 0; i < cells->size(); ++i) {
    EXPECT_EQ((*cells)[i].position.x, c.xs[i]) << "cell " << i;
    EXPECT_EQ((*cells)[i].position.z, 0.0f);
  }
  EXPECT_EQ(cells->front().position.y, 0.0f);
  // Checking the two ends is enough for y here, because the picture has already fixed where the
  // rows break.
  EXPECT_EQ(cells->back().position.y, RowY(c.rows - 1));
  EXPECT_EQ(cells->back().kind, CellKind::Empty);
  auto frame = FrameBoard(*cells);
  ASSERT_TRUE(frame.has_value());
  // The camera values come from arithmetic on the bounds, so they may differ in the last bits.
  // Cell positions are compared exactly.
  EXPECT_FLOAT_EQ(frame->position.x, c.camera.position.x);
  EXPECT_FLOAT_EQ(frame->position.y, c.camera.position.y);
  EXPECT_EQ(frame->position.z, -10.0f);
  EXPECT_FLOAT_EQ(frame->orthographicSize, c.camera.orthographicSize);
}

// With factor 1 the hex rows grow by one: 1 + 2 + 3 + 4 = 10, and the last 3 of 13 cells start a
// fifth row. With factor 3 they swell and shrink as 1, 2, 3, 2, 1, 2, 1. The camera takes the
// middle of the bounds: x from -2.5 to 1 gives -0.75, and y from 0 to -3.44 gives -1.72.
INSTANTIATE_TEST_SUITE_P(
    Boards, LayoutExamples,
    ::testing::Values(
        LayoutCase{"HexTriangle13", 0, 13, 1, {}, "1 | 2 3 | 4 5 6 | 7 8 9 10 | 11 12 E",
                   {-0.5f, -1, 0, -1.5f, -0.5f, 0.5f, -2, -1, 0, 1, -2.5f, -1.5f, -0.5f}, 5,
                   {Vec3(-0.75f, -1.72f, -10), 5}},
        LayoutCase{"HexFactor3Stones", 0, 12, 3, {4, 9}, "1 | 2 3 | 4 S 5 | 6 7 | 8 | S 9 | E",
                   {-0.5f, -1, 0, -1.5f, -0.5f, 0.5f, -1, 0, -0.5f, -1, 0, -1.5f}, 7,
                   {Vec3(-0.5f, -2.58f, -10), 5}},
        LayoutCase{"BoxFactor4Stones", 1, 16, 4, {1, 14}, "1 S 2 3 | 4 5 6 7 | 8 9 10 11 | 12 13 S E",
                   {0.5f, 1.5f, 2.5f, 3.5f, 1, 2, 3, 4, 0.5f, 1.5f, 2.5f, 3.5f, 1, 2, 3, 4}, 4,
                   {Vec3(2.25f, -1.29f, -10), 5}},
        // The row test skips cell 0: two cells in the first row, then one per row, odd rows at 1.0.
        LayoutCase{"BoxFactor1", 1, 5, 1, {}, "1 2 | 3 | 4 | E", {0.5f, 1.5f, 1, 0.5f, 1}, 4,
                   {Vec3(1, -1.29f, -10), 5}},
        // Rows of 1, 2, 1, 2, ... when the factor is 2.
        LayoutCase{"HexFactor2", 0, 4, 2, {}, "1 | 2 3 | E", {-0.5f, -1, 0, -0.5f}, 3,
                   {Vec3(-0.5f, -0.86f, -10), 5}},
        // Eleven cells in the first row, 10 wide: the size follows the width, 10 * 1.2.
        LayoutCase{"WideBox", 1, 12, 11, {}, "1 2 3 4 5 6 7 8 9 10 11 | E",
                   {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f, 9.5f, 10.5f, 1}, 2,
                   {Vec3(5.5f, -0.43f, -10), 12.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, EmptyCellIsLastEvenWhenBlockedAndBadStonesAreIgnored) {
  // Index 2 is listed twice but makes one stone, 5 is the last cell and stays empty, and -1 and 99
  // lie outside the board.
  std::vector<int> blocked = {-1, 2, 2, 5, 99};
  auto cells = CreateHexTilesLayout(6, 1, blocked);
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(Picture(cells), "1 | 2 S | 3 4 E");
  EXPECT_EQ(CountCells(cells, CellKind::Stone), 1);
  // Six cells less one stone and the empty cell.
  EXPECT_EQ(CountCells(cells, CellKind::Tile), 4);
  // Stones and the empty cell have no label text, so nothing would be drawn on them, whatever
  // number the cell holds.
  EXPECT_EQ(CellLabel(cells[2]), "");
  EXPECT_EQ(CellLabel(cells[3]), "3");
  EXPECT_EQ(CellLabel(cells[5]), "");
  ASSERT_TRUE(EmptyCell(cells).has_value());
  EXPECT_EQ(*EmptyCell(cells), cells.back().position);
}

TEST(Layout, YIsSummedRowByRowNotMultiplied) {
  // A triangle of seven rows: row 6 is where the float sum and the product part ways.
  static_assert(7 * 8 / 2 == 28);
  // Guards the test itself: if the sum and the product were equal at row 6, the comparisons below
  // could not tell the two methods apart.
  ASSERT_NE(RowY(6), -0.86f * 6.0f);
  auto cells = CreateHexTilesLayout(28, 1, {});
  ASSERT_EQ(cells.size(), 28u);
  EXPECT_EQ(cells.back().position, Vec3(2.5f, RowY(6), 0));
  // Rows 0 to 5 hold 1 + 2 + ... + 6 = 21 cells, so index 21 opens row 6. Each row starts half a
  // unit further left: -0.5 - 6 * 0.5 = -3.5.
  EXPECT_EQ(cells[21].position, Vec3(-3.5f, RowY(6), 0));
  auto box = CreateHexTilesBoxLayout(35, 5, {});
  EXPECT_EQ(box.back().position, Vec3(4.5f, RowY(6), 0));
}

TEST(Layout, DegenerateSizesAndGenerators) {
  EXPECT_TRUE(CreateHexTilesLayout(0, 3, {}).empty());
  EXPECT_TRUE(CreateHexTilesLayout(-4, 3, {}).empty());
  // The only cell is also the last, so the request for a stone at index 0 loses to the empty cell.
  auto one = CreateHexTilesLayout(1, 3, std::vector<int>{0});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], (BoardCell{Vec3(-0.5f, 0, 0), CellKind::Empty, 0}));
  auto boxOne = CreateHexTilesBoxLayout(1, 3, {});
  ASSERT_EQ(boxOne.size(), 1u);
  EXPECT_EQ(boxOne[0].position, Vec3(0.5f, 0, 0));
  EXPECT_FALSE(LayoutGeneratedBoard(2, 9, 3, {}).has_value());
  EXPECT_FALSE(LayoutGeneratedBoard(-1, 9, 3, {}).has_value());
  // Through the general entry a box of factor 0 is an error without a value, while the box
  // function called directly returns an empty list.
  EXPECT_FALSE(LayoutGeneratedBoard(1, 9, 0, {}).has_value());
  EXPECT_TRUE(CreateHexTilesBoxLayout(9, 0, {}).empty());
  // Zero tiles with a known generator is a valid, empty board, so the optional is set. It has no
  // bounds, and therefore no camera frame.
  ASSERT_TRUE(LayoutGeneratedBoard(0, 0, 3, {}).has_value());
  EXPECT_FALSE(FrameBoard(*LayoutGeneratedBoard(0, 0, 3, {})).has_value());
}

TEST(Layout, CameraSizeFollowsWidthOnlyAndNeverDropsBelowFive) {
  // Four cells wide and ten rows tall still gets size 5.
  auto tall = CreateHexTilesBoxLayout(41, 4, {});
  // The cells span 3.5 across, and 3.5 * 1.2 = 4.2 is below the minimum, so 5 applies. The height
  // of about 8.6 would give more if it counted.
  auto frame = FrameBoard(tall);
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(frame->orthographicSize, 5.0f);

  // The bounds pan while the board grows: after the first cell the camera sits on it.
  BoardBounds bounds;
  // Without a cell there is no centre, so the bounds must report nothing instead of the origin.
  EXPECT_FALSE(bounds.Frame().has_value());
  bounds.Include(tall[0].position);
  EXPECT_EQ(bounds.Frame()->position, Vec3(0.5f, 0, -10));
  bounds.Include(tall[1].position);
  // The x range is now 0.5 to 1.5, whose middle is 1.
  EXPECT_EQ(bounds.Frame()->position, Vec3(1.0f, 0, -10));
}

TEST(Layout, NeighboursAreAboutOneApartAndOthersAtLeast172) {
  struct Shape { int generator, totalTiles, factor; };
  // The shapes mix both generators with growing, swelling and single-column rows, since each joins
  // neighbouring rows differently.
  for (Shape s : {Shape{0, 25, 1}, Shape{0, 40, 5}, Shape{0, 21, 10}, Shape{1, 35, 5}, Shape{1, 24, 3}, Shape{1, 9, 1}}) {
    auto cells = *LayoutGeneratedBoard(s.generator, s.totalTiles, s.factor, {});
    auto positions = Positions(cells);
    int neighbourPairs = 0;
    for (size_t i = 0; i < positions.size(); ++i)
      for (size_t j = i + 1; j < positions.size(); ++j) {
        float d = Vec3::Distance(positions[i], positions[j]);
        if (IsNeighbour(positions[i], positions[j])) {
          ++neighbourPairs;
          // Within a row the distance is 1. Between rows it is the root of 0.5² + 0.86², about
          // 0.995, hence the tolerance.
          EXPECT_NEAR(d, 1.0f, 0.01f);
        } else {
          // The closest cell that is no neighbour lies two rows straight down, at 2 * 0.86 = 1.72.
          // The small slack absorbs the rounding of the summed rows.
          EXPECT_GE(d, 1.72f - 1e-4f);
        }
      }
    // Connecting n cells takes at least n - 1 pairs, so 25 cells need 24. Fewer would mean that
    // part of the board is cut off.
    EXPECT_GE(neighbourPairs, static_cast<int>(positions.size()) - 1) << s.generator << "/" << s.totalTiles;
    EXPECT_FALSE(FindLatticeFault(positions).has_value());
  }
}

TEST(Lattice, FaultNamesTheOffendingPair) {
  // Cells 1 and 3 are 1.3 apart: close enough to pass as neighbours, yet not one lattice step. The
  // other pairs fit the lattice, so the reported pair is unambiguous.
  std::vector<Vec3> cells = {Vec3(0, 0), Vec3(1, 0), Vec3(0.5f, -0.86f), Vec3(2.3f, 0)};
  auto fault = FindLatticeFault(cells);
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->first, 1);
  EXPECT_EQ(fault->second, 3);
  EXPECT_NEAR(fault->distance, 1.3f, 1e-5f);

  // Two cells in one place are a fault too, although their distance of zero is below the neighbour
  // limit.
  std::vector<Vec3> twice = {Vec3(0, 0), Vec3(0, 0)};
  ASSERT_TRUE(FindLatticeFault(twice).has_value());
  std::vector<Vec3> good = {Vec3(0, 0), Vec3(1, 0), Vec3(0.5f, -0.86f), Vec3(0, -1.72f)};
  EXPECT_FALSE(FindLatticeFault(good).has_value());
}

// The limit is exclusive: 1.49 counts and 1.5 does not. It lies between the lattice's steps of
// about 1 and 1.72, so float rounding cannot push a real pair across it.
TEST(Lattice, NeighbourTestSplitsAtOneAndAHalf) {
  EXPECT_TRUE(IsNeighbour(Vec3(0, 0), Vec3(1, 0)));
  EXPECT_TRUE(IsNeighbour(Vec3(0, 0), Vec3(0.5f, -0.86f)));
  EXPECT_TRUE(IsNeighbour(Vec3(0, 0), Vec3(1.49f, 0)));
  EXPECT_FALSE(IsNeighbour(Vec3(0, 0), Vec3(1.5f, 0)));
  EXPECT_FALSE(IsNeighbour(Vec3(0, 0), Vec3(0, -1.72f)));
  EXPECT_FALSE(IsNeighbour(Vec3(0, 0), Vec3(2, 0)));
}

TEST(Shuffle, JumpsAndWaitFollowTheCellCount) {
  struct Case { int totalTiles, jumps; float wait; };
  // Three jumps a cell, so 16 cells give 48, and zero or fewer give none. Among these cases the
  // wait is non-zero for a single cell alone, where there is no second place to jump to.
  for (Case c : {Case{16, 48, 0}, Case{25, 75, 0}, Case{2, 6, 0}, Case{1, 3, 1}, Case{0, 0, 0}, Case{-3, 0, 0}}) {
    EXPECT_EQ(ShuffleJumpCount(c.totalTiles), c.jumps) << c.totalTiles;
    EXPECT_EQ(ShuffleStepWait(c.totalTiles), c.wait) << c.totalTiles;
  }
}

TEST(Shuffle, APassLeavingMoreThanAThirdOfTheTilesHomeIsRunAgain) {
  struct Case { int home, tiles; bool again; };
  // From four tiles on the limit is inclusive: 8 of 24 is exactly a third and passes, while 9 of
  // 24 is run again because 9 * 3 = 27 exceeds 24. With no tiles the answer must be false, or the
  // shuffle would repeat without end.
  const Case cases[] = {
      // Two or three tiles: only a solved board is run again (a third would leave no choice).
      {2, 2, true}, {1, 2, false}, {0, 2, false}, {3, 3, true}, {2, 3, false}, {1, 3, false},
      // Four tiles and more: at most a third home.
      {1, 4, false}, {2, 4, true}, {4, 4, true}, {3, 9, false}, {4, 9, true}, {8, 24, false}, {9, 24, true},
      {0, 24, false}, {24, 24, true},
      // No tiles: nothing to repeat.
      {0, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShufflePassTooTidy(c.home, c.tiles), c.again) << c.home << " of " << c.tiles << " home";
}

}  // namespace
