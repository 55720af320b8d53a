// Plans the tables of a board shape by its size and builds them one after another: the automaton, then each group's database.
#include "board/logic/SearchTables.h"

#include <algorithm>

#include "board/logic/TilePartition.h"

namespace boardlogic {
namespace {

// How much keeping two tiles in one group adds, on average over every arrangement: the mean of
// the pair's database against those of each alone. Cheap (a pair's database has a few hundred
// states, and a fill sums its own mean) and it sees what neighbouring homes do not, such as two
// tiles that must pass each other through a narrow place, or tiles near the empty cell's home
// that hardly meet.
std::vector<std::vector<double>> PairWorth(const SlideGraph& graph, const std::shared_ptr<const FreeRegions>& regions) {
  const int n = graph.n;
  auto mean = [&](std::vector<int> tiles) {
    PatternDatabase db = regions ? PatternDatabase(regions, std::move(tiles)) : PatternDatabase(graph, std::move(tiles));
    db.TrackMean();
    int64_t work = int64_t{1} << 40;
    db.Fill(work);
    return db.MeanValue();
  };
  const int tiles = n - 1;
  std::vector<std::vector<double>> worth(static_cast<size_t>(tiles), std::vector<double>(static_cast<size_t>(tiles), 0.0));
  if (tiles < 2) return worth;
  constexpr double kNeighbourWorth = 0.3;
  std::vector<double> single;
  for (int t = 0; t < tiles; ++t) single.push_back(mean({t}));
  for (int a = 0; a < tiles; ++a)
    for (int b = a + 1; b < tiles; ++b) {
      const double gain = mean({a, b}) - single[static_cast<size_t>(a)] - single[static_cast<size_t>(b)];
      // Neighbouring homes count too: on the boards of the campaign the two together split
      // better than either alone.
      const auto& around = graph.neighbours[static_cast<size_t>(a)];
      const bool neighbours = std::find(around.begin(), around.end(), b) != around.end();
      worth[static_cast<size_t>(a)][static_cast<size_t>(b)] = worth[static_cast<size_t>(b)][static_cast<size_t>(a)] =
          gain + (neighbours ? kNeighbourWorth : 0.01);
    }
  return worth;
}

}  // namespace

std::optional<SearchTables::Plan> SearchTables::PlanFor(int cells) {
  if (cells < 2 || cells > kMaxGuideCells) return std::nullopt;
  const int tiles = cells - 1;
  Plan plan;
  if (cells > kMaxExactCells) {
    // Groups of four tiles up to 21 cells (under three megabytes in all), of three beyond.
    const int k = cells <= 21 ? 4 : 3;
    plan.exact = false;
    for (int left = tiles; left > 0; left -= k) plan.groupSizes.push_back(std::min(k, left));
    return plan;
  }
  // Up to nine cells one database holds every tile: it is the exact distance itself, at most
  // 9! states. Beyond, groups of five or six tiles, as many splits as fill in about a second.
  if (cells <= 9) {
    plan.groupSizes = {tiles};
  } else if (cells <= 11) {
    plan.groupSizes = {5, tiles - 5};
    plan.splits = 2;
  } else if (cells <= 13) {
    plan.groupSizes = {6, tiles - 6};
    plan.splits = 2;
  } else if (cells == 14) {
    plan.groupSizes = {6, 6, 1};
  } else {
    plan.groupSizes = {5, 5, tiles - 10};
    plan.splits = 3;
  }
  return plan;
}

std::optional<SearchTables> SearchTables::For(std::span<const Vec3> cells) {
  auto plan = PlanFor(static_cast<int>(cells.size()));
  if (!plan) return std::nullopt;
  return For(cells, std::move(*plan));
}

std::optional<SearchTables> SearchTables::For(std::span<const Vec3> cells, Plan plan) {
  if (cells.size() < 2 || static_cast<int>(cells.size()) > (plan.exact ? kMaxExactCells : kMaxGuideCells)) return std::nullopt;
  auto graph = SlideGraph::Of(cells);
  if (!graph) return std::nullopt;
  SearchTables t;
  t.graph_ = std::move(*graph);
  t.plan_ = std::move(plan);
  return t;
}

bool SearchTables::Build(int64_t work) {
  if (ready_) return true;
  // Each step but the fills takes a few milliseconds at most and is done whole.
  if (!regions_ && plan_.exact) {
    const int n = graph_.n;
    std::vector<int> blockSizes{n, n - 1};  // the single tiles' and pairs' databases
    for (int k : plan_.groupSizes) blockSizes.push_back(n - k + 1);
    auto regions = FreeRegions::Of(graph_, blockSizes);
    if (!regions) return false;
    regions_ = std::make_shared<const FreeRegions>(std::move(*regions));
    peakBytes_ = std::max(peakBytes_, Bytes());
    return false;
  }
  if (groupOf_.empty()) {
    const int n = graph_.n;
    auto make = [&](const std::vector<int>& tiles) {
      if (regions_) groups_.emplace_back(regions_, tiles);
      else groups_.emplace_back(graph_, tiles);
    };
    for (const auto& split : TilePartitions(PairWorth(graph_, regions_), plan_.groupSizes, plan_.splits)) {
      std::vector<int> groupOf(static_cast<size_t>(n - 1), -1);
      for (const std::vector<int>& tiles : split) {
        if (tiles.empty()) continue;
        for (int tile : tiles) groupOf[static_cast<size_t>(tile)] = static_cast<int>(groups_.size());
        make(tiles);
      }
      groupOf_.push_back(std::move(groupOf));
    }
    // A plan whose sizes do not add up to the tiles splits nothing: each tile on its own then.
    if (groupOf_.empty()) {
      groupOf_.emplace_back();
      for (int tile = 0; tile + 1 < n; ++tile) {
        groupOf_.back().push_back(static_cast<int>(groups_.size()));
        make({tile});
      }
    }
    if (groupOf_.size() > kMaxSplits) groupOf_.resize(kMaxSplits);
    groupByTile_.assign(static_cast<size_t>(n) * kMaxSplits, 0);
    for (size_t s = 0; s < groupOf_.size(); ++s)
      for (size_t t = 0; t < groupOf_[s].size(); ++t) groupByTile_[t * kMaxSplits + s] = static_cast<uint8_t>(groupOf_[s][t]);
    peakBytes_ = std::max(peakBytes_, Bytes());
    return false;
  }
  if (!automatonBuilt_) {
    if (plan_.exact) automaton_ = SlideAutomaton::Of(graph_, plan_.automatonSlides, plan_.automatonStates);
    automatonBuilt_ = true;
    peakBytes_ = std::max(peakBytes_, Bytes());
    return false;
  }
  while (nextGroup_ < groups_.size()) {
    if (work <= 0) return false;
    const bool full = groups_[nextGroup_].Fill(work);
    peakBytes_ = std::max(peakBytes_, Bytes());
    if (!full) return false;
    ++nextGroup_;
  }
  ready_ = true;
  return true;
}

bool SearchTables::Serves(std::span<const Vec3> cells) const {
  auto graph = SlideGraph::Of(cells);
  return graph && graph->neighbours == graph_.neighbours;
}

int SearchTables::Bound(const uint8_t* cellOf) const {
  if (!ready_) return -1;
  std::vector<int> values(groups_.size());
  for (size_t g = 0; g < groups_.size(); ++g) {
    values[g] = groups_[g].Value(cellOf);
    if (values[g] < 0) return -1;
  }
  int best = 0;
  for (const std::vector<int>& groupOf : groupOf_) {
    std::vector<bool> counted(groups_.size(), false);
    int sum = 0;
    for (int g : groupOf)
      if (!counted[static_cast<size_t>(g)]) {
        counted[static_cast<size_t>(g)] = true;
        sum += values[static_cast<size_t>(g)];
      }
    best = std::max(best, sum);
  }
  return best;
}

size_t SearchTables::Bytes() const {
  size_t b = (regions_ ? regions_->Bytes() : 0) + automaton_.Bytes();
  for (const PatternDatabase& g : groups_) b += g.Bytes() + g.FillBytes();
  return b;
}

}  // namespace boardlogic
