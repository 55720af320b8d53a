// Builds each group's table breadth-first from the solved placement, the free slides of other tiles taken within a layer.
#include "board/logic/PatternDatabase.h"

#include <bit>
#include <deque>
#include <mutex>

namespace boardlogic {
namespace {

constexpr uint64_t kMaxPlacements = 9'000'000;
constexpr int kMaxGroupTiles = 8;
constexpr uint8_t kUnreached = 255;
constexpr size_t kCachedDatabases = 2;
constexpr int kBits = 6;  // a cell number in a packed placement; boards stay below 64 cells

uint64_t Placements(int n, int tiles) {
  uint64_t p = 1;
  for (int i = 0; i <= tiles; ++i) p *= static_cast<uint64_t>(n - i);
  return p;
}

int CellIn(uint64_t packed, int i) { return static_cast<int>((packed >> (kBits * i)) & 63); }
uint64_t WithCell(uint64_t packed, int i, int cell) {
  packed &= ~(uint64_t{63} << (kBits * i));
  return packed | (static_cast<uint64_t>(cell) << (kBits * i));
}

// The rank of a placement of m distinct cells out of n: mixed radix n, n - 1, ...
uint64_t RankCells(const int* cells, int m, int n) {
  uint64_t rank = 0, used = 0;
  for (int i = 0; i < m; ++i) {
    uint64_t c = static_cast<uint64_t>(cells[i]);
    rank = rank * static_cast<uint64_t>(n - i) + (c - static_cast<uint64_t>(std::popcount(used & ((uint64_t{1} << c) - 1))));
    used |= uint64_t{1} << c;
  }
  return rank;
}

uint64_t RankPacked(uint64_t packed, int m, int n) {
  int cells[kMaxGroupTiles + 1];
  for (int i = 0; i < m; ++i) cells[i] = CellIn(packed, i);
  return RankCells(cells, m, n);
}

}  // namespace

std::optional<PatternDatabase> PatternDatabase::Build(std::span<const Vec3> cells, const std::atomic<bool>* cancel) {
  if (cells.size() < 3 || cells.size() >= 64) return std::nullopt;
  auto graph = SlideGraph::Of(cells);
  if (!graph) return std::nullopt;
  PatternDatabase db(std::move(*graph));
  const int n = db.graph_.n;
  int size = 1;
  while (size < kMaxGroupTiles && size < n - 1 && Placements(n, size + 1) <= kMaxPlacements) ++size;
  // Groups of consecutive tiles: tiles are numbered along the rows, so a group is a patch of the
  // board and its tiles get in each other's way, which is what the table counts.
  for (int first = 0; first < n - 1; first += size) {
    Group g;
    for (int t = first; t < std::min(first + size, n - 1); ++t) g.tiles.push_back(t);
    if (!db.Fill(g, cancel)) return std::nullopt;
    db.groups_.push_back(std::move(g));
  }
  return db;
}

bool PatternDatabase::Fill(Group& g, const std::atomic<bool>* cancel) const {
  const int n = graph_.n;
  const int k = static_cast<int>(g.tiles.size());
  const int m = k + 1;  // the empty cell is the last entry of a placement
  g.cost.assign(Placements(n, k), kUnreached);
  uint64_t solved = 0;
  for (int i = 0; i < k; ++i) solved = WithCell(solved, i, g.tiles[static_cast<size_t>(i)]);
  solved = WithCell(solved, k, n - 1);
  std::vector<uint64_t> layer{solved}, next;
  g.cost[RankPacked(solved, m, n)] = 0;
  for (int d = 0; !layer.empty() && d < kUnreached - 1; ++d) {
    next.clear();
    // The layer grows while it is walked: a free slide keeps the cost.
    for (size_t i = 0; i < layer.size(); ++i) {
      if ((i & 4095) == 0 && cancel && cancel->load(std::memory_order_relaxed)) return false;
      const uint64_t p = layer[i];
      if (g.cost[RankPacked(p, m, n)] != d) continue;  // reached more cheaply since it was queued
      const int empty = CellIn(p, k);
      for (int c : graph_.neighbours[static_cast<size_t>(empty)]) {
        int mover = -1;
        for (int t = 0; t < k; ++t)
          if (CellIn(p, t) == c) mover = t;
        uint64_t q = WithCell(p, k, c);
        if (mover >= 0) q = WithCell(q, mover, empty);
        const uint8_t cost = static_cast<uint8_t>(mover >= 0 ? d + 1 : d);
        uint8_t& slot = g.cost[RankPacked(q, m, n)];
        if (slot <= cost) continue;
        slot = cost;
        (mover >= 0 ? next : layer).push_back(q);
      }
    }
    layer.swap(next);
  }
  return true;
}

uint64_t PatternDatabase::Rank(const Group& g, std::span<const int> cellOf) const {
  int cells[kMaxGroupTiles + 1];
  const int k = static_cast<int>(g.tiles.size());
  for (int i = 0; i < k; ++i) cells[i] = cellOf[static_cast<size_t>(g.tiles[static_cast<size_t>(i)])];
  cells[k] = cellOf[static_cast<size_t>(graph_.n - 1)];
  return RankCells(cells, k + 1, graph_.n);
}

int PatternDatabase::Bound(std::span<const int> cellOf) const {
  int sum = 0;
  for (const Group& g : groups_) {
    uint8_t c = g.cost[Rank(g, cellOf)];
    if (c == kUnreached) return -1;
    sum += c;
  }
  return sum;
}

size_t PatternDatabase::Bytes() const {
  size_t b = 0;
  for (const Group& g : groups_) b += g.cost.size();
  return b;
}

std::shared_ptr<const PatternDatabase> PatternDatabase::Shared(std::span<const Vec3> cells,
                                                                const std::atomic<bool>* cancel) {
  auto graph = SlideGraph::Of(cells);
  if (!graph) return nullptr;
  // Each is up to tens of megabytes, so only the board in play and the one before are kept.
  static std::mutex mutex;
  static std::deque<std::pair<std::vector<std::vector<int>>, std::shared_ptr<const PatternDatabase>>> cache;
  std::lock_guard lock(mutex);
  for (const auto& [shape, db] : cache)
    if (shape == graph->neighbours) return db;
  auto built = Build(cells, cancel);
  if (!built) return nullptr;
  auto shared = std::make_shared<const PatternDatabase>(std::move(*built));
  if (cache.size() >= kCachedDatabases) cache.pop_front();
  cache.emplace_back(graph->neighbours, shared);
  return shared;
}

}  // namespace boardlogic
