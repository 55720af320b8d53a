// The pieces the exact search reads: free regions, a group's database in both layouts, the automaton of slides to skip, and the splits of the tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/logic/FreeRegions.h"
#include "board/logic/PatternDatabase.h"
#include "board/logic/SlideAutomaton.h"
#include "board/logic/SlideSolver.h"
#include "board/logic/TilePartition.h"
#include "boardlogic/Arrangements.h"
#include "boardlogic/CatalogueBoards.h"

using namespace boardlogic;

namespace {

// Where each value stands in a shuffle: cellOf[value].
std::vector<uint8_t> RandomCellOf(int n, std::mt19937& rng) {
  std::vector<uint8_t> cellOf(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) cellOf[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  for (int i = n - 1; i > 0; --i) std::swap(cellOf[static_cast<size_t>(i)], cellOf[rng() % static_cast<uint32_t>(i + 1)]);
  return cellOf;
}

// A row of three cells over a row of two: cells 0 1 2 on top, 3 4 below between them.
const std::vector<Vec3> kFive = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0.5f, -0.86f, 0}, {1.5f, -0.86f, 0}};

TEST(FreeRegions, RegionsAreNumberedByTheirLowestCell) {
  auto graph = SlideGraph::Of(kFive);
  ASSERT_TRUE(graph.has_value());
  auto r = FreeRegions::Of(*graph);
  ASSERT_TRUE(r.has_value());
  // Cells 1 and 4 taken: 0 and 3 touch, 2 is alone.
  const uint32_t free = 0b01101;
  EXPECT_EQ(r->Count(free), 2);
  EXPECT_EQ(r->Region(free, 0), 0);
  EXPECT_EQ(r->Region(free, 3), 0);
  EXPECT_EQ(r->Region(free, 2), 1);
  EXPECT_EQ(r->Cells(free, 0), 0b01001u);
  EXPECT_EQ(r->Cells(free, 1), 0b00100u);
  EXPECT_EQ(r->Count(r->AllCells()), 1);
  EXPECT_EQ(r->Count(0), 0);
  std::vector<Vec3> tooMany(FreeRegions::kMaxCells + 1);
  for (size_t i = 0; i < tooMany.size(); ++i) tooMany[i] = Vec3(static_cast<float>(i), 0, 0);
  EXPECT_FALSE(FreeRegions::Of(*SlideGraph::Of(tooMany)).has_value());
}

// A group's value never exceeds the slides that solve the whole board (it counts only some of
// them), and one slide changes it by at most one: what the search's remainders rely on.
TEST(PatternDatabase, ValuesAreLowerBoundsThatOneSlideMovesByAtMostOne) {
  const std::vector<Vec3>& cells = CellsOfEntry(14);  // ten cells: breadth-first search checks
  ASSERT_EQ(cells.size(), 10u);
  auto graph = SlideGraph::Of(cells);
  const int sizes[] = {10 - 4 + 1};
  auto regions = std::make_shared<const FreeRegions>(*FreeRegions::Of(*graph, sizes));
  PatternDatabase db(regions, {0, 2, 5, 7});
  int64_t work = int64_t{1} << 40;
  ASSERT_TRUE(db.Fill(work));
  std::mt19937 rng(5);
  for (int k = 0; k < 40; ++k) {
    std::vector<uint8_t> cellOf = RandomCellOf(10, rng);
    std::vector<int> at(10);
    for (int v = 0; v < 10; ++v) at[cellOf[static_cast<size_t>(v)]] = v == 9 ? -1 : v;
    const int value = db.Value(cellOf.data());
    ASSERT_GE(value, 0);
    EXPECT_EQ(db.Code(cellOf.data()), value % 3);
    EXPECT_LE(value, *ShortestSlideSolution(cells, at, 200));
    const int empty = cellOf[9];
    for (int nb : graph->neighbours[static_cast<size_t>(empty)]) {
      std::vector<uint8_t> next = cellOf;
      const int tile = std::find(next.begin(), next.end(), nb) - next.begin();
      next[static_cast<size_t>(tile)] = static_cast<uint8_t>(empty);
      next[9] = static_cast<uint8_t>(nb);
      const int after = db.Value(next.data());
      EXPECT_LE(std::abs(after - value), 1);
      EXPECT_EQ(PatternDatabase::Next(value, db.Code(next.data())), after);
    }
  }
}

// The layout of large boards keeps a slot for every cell the empty cell may be on; it must hold
// the same values as the region layout wherever both apply.
TEST(PatternDatabase, BothLayoutsHoldTheSameValues) {
  for (int entry : {7, 42}) {
    SCOPED_TRACE("entry " + std::to_string(entry));
    const std::vector<Vec3>& cells = CellsOfEntry(entry);
    auto graph = SlideGraph::Of(cells);
    const int n = graph->n;
    const std::vector<int> tiles = {1, 4, 5, 8};
    const int sizes[] = {n - static_cast<int>(tiles.size()) + 1};
    PatternDatabase byRegion(std::make_shared<const FreeRegions>(*FreeRegions::Of(*graph, sizes)), tiles);
    PatternDatabase byCell(*graph, tiles);
    int64_t work = int64_t{1} << 40;
    ASSERT_TRUE(byRegion.Fill(work));
    // Filled a little at a time, as a browser frame would.
    while (!byCell.Fill(work = 333)) {
    }
    EXPECT_LT(byRegion.States(), byCell.States()) << "a region is one state however many cells it has";
    std::mt19937 rng(11);
    for (int k = 0; k < 2000; ++k) {
      std::vector<uint8_t> cellOf = RandomCellOf(n, rng);
      ASSERT_EQ(byCell.Value(cellOf.data()), byRegion.Value(cellOf.data()));
      ASSERT_EQ(byCell.Code(cellOf.data()), byRegion.Code(cellOf.data()));
    }
  }
}

// The mean a fill sums along the way is the mean of the values over every arrangement: what
// the splits of the tiles are chosen by.
TEST(PatternDatabase, TheMeanOfAFillIsTheMeanOverEveryArrangement) {
  const std::vector<Vec3>& cells = CellsOfEntry(-11);  // seven cells
  ASSERT_EQ(cells.size(), 7u);
  auto graph = SlideGraph::Of(cells);
  const std::vector<int> tiles = {0, 3};
  const int sizes[] = {7 - 2 + 1};
  PatternDatabase byRegion(std::make_shared<const FreeRegions>(*FreeRegions::Of(*graph, sizes)), tiles);
  PatternDatabase byCell(*graph, tiles);
  for (PatternDatabase* db : {&byRegion, &byCell}) {
    db->TrackMean();
    int64_t work = int64_t{1} << 40;
    ASSERT_TRUE(db->Fill(work));
  }
  std::vector<uint8_t> cellOf = {0, 1, 2, 3, 4, 5, 6};
  double sum = 0;
  int count = 0;
  do {
    sum += byRegion.Value(cellOf.data());
    ++count;
  } while (std::next_permutation(cellOf.begin(), cellOf.end()));
  EXPECT_NEAR(byRegion.MeanValue(), sum / count, 1e-9);
  EXPECT_NEAR(byCell.MeanValue(), sum / count, 1e-9);
  EXPECT_GT(sum, 0);
}

TEST(SlideAutomaton, SkipsTheSecondWayRoundATriangleAndStraightBack) {
  // Three cells in a triangle: round it either way does the same.
  const std::vector<Vec3> triangle = {{-0.5f, 0, 0}, {-1, -0.86f, 0}, {0, -0.86f, 0}};
  auto graph = SlideGraph::Of(triangle);
  SlideAutomaton a = SlideAutomaton::Of(*graph, 6, 1000);
  auto walk = [&](std::vector<int> cells) {
    uint16_t state = a.Start(cells.front());
    for (size_t i = 1; i < cells.size() && state != SlideAutomaton::kSkip; ++i) {
      const auto& nbs = graph->neighbours[static_cast<size_t>(cells[i - 1])];
      const int index = static_cast<int>(std::find(nbs.begin(), nbs.end(), cells[i]) - nbs.begin());
      state = a.Next(state, index);
    }
    return state != SlideAutomaton::kSkip;
  };
  EXPECT_TRUE(walk({2, 0, 1}));
  EXPECT_FALSE(walk({2, 0, 2})) << "straight back undoes the slide";
  EXPECT_TRUE(walk({2, 0, 1, 2})) << "the shortlex-first way round";
  EXPECT_FALSE(walk({2, 1, 0, 2})) << "the other way round does the same";
  EXPECT_FALSE(walk({2, 0, 1, 2, 0, 1, 2})) << "twice round is nothing at all";
}

// Every tile in exactly one group of each split, with the sizes asked for, the same each time.
TEST(TilePartition, SplitsCoverEveryTileOnceWithTheSizesAskedFor) {
  const std::vector<Vec3>& cells = CellsOfEntry(44);
  auto graph = SlideGraph::Of(cells);
  const std::vector<int> sizes = {5, 5, 5};
  const auto splits = TilePartitions(*graph, sizes, 3);
  ASSERT_EQ(splits.size(), 3u);
  for (const auto& split : splits) {
    std::vector<int> seen;
    ASSERT_EQ(split.size(), sizes.size());
    for (size_t g = 0; g < split.size(); ++g) {
      EXPECT_EQ(static_cast<int>(split[g].size()), sizes[g]);
      seen.insert(seen.end(), split[g].begin(), split[g].end());
    }
    std::sort(seen.begin(), seen.end());
    std::vector<int> all(15);
    for (int t = 0; t < 15; ++t) all[static_cast<size_t>(t)] = t;
    EXPECT_EQ(seen, all);
  }
  EXPECT_EQ(TilePartitions(*graph, sizes, 3), splits);
  std::set<std::vector<std::vector<int>>> distinct(splits.begin(), splits.end());
  EXPECT_EQ(distinct.size(), splits.size()) << "later splits draw other boundaries";
  EXPECT_TRUE(TilePartitions(*graph, {5, 5}, 1).empty()) << "sizes that leave a tile out";
}

}  // namespace
