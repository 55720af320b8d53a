// Brings the tiles home one more at a time, each time by a best-first search that minds only the tiles brought home so far and the next one.
#include "board/logic/StepwiseSolution.h"

#include <algorithm>
#include <queue>
#include <tuple>
#include <bit>

#include "board/logic/SlideGraph.h"

namespace boardlogic {
namespace {

// The arrangements one step may look at (about 70 bytes each with their index and queue
// entry): a step that needs more gives up.
constexpr size_t kStepArrangements = 120'000;
// How much more than a slide each slide still to go by the estimate counts. Searched by slides
// plus estimate alone, a step whose tile is far away on a long board tries every shorter way of
// letting the tiles home so far step aside first, and runs out of room; so weighed, it follows
// the estimate and finds a longer way well within its room.
constexpr int kEstimateWeight = 10;

uint64_t Mix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53ull;
  return x ^ (x >> 33);
}

struct Visit {
  int g;
  int parent;
  int cell;  // where the empty cell went to get here
};

// From an arrangement's key to its visit, by open addressing in one array: a node-based map
// would leave its many small blocks behind in the search thread's heap.
class KeyIndex {
 public:
  explicit KeyIndex(size_t most) : slots_(std::bit_ceil(2 * most + 2), Slot{0, -1}) {}
  // The visit under `key`, or -1.
  int Find(uint64_t key) const { return slots_[Spot(key)].visit; }
  void Put(uint64_t key, int visit) { slots_[Spot(key)] = {key, visit}; }

 private:
  struct Slot {
    uint64_t key;
    int visit;  // -1: empty
  };
  size_t Spot(uint64_t key) const {
    const size_t mask = slots_.size() - 1;
    size_t i = static_cast<size_t>(key) & mask;
    while (slots_[i].visit >= 0 && slots_[i].key != key) i = (i + 1) & mask;
    return i;
  }
  std::vector<Slot> slots_;
};

}  // namespace

std::optional<std::vector<int>> StepwiseSolution(std::span<const Vec3> cells, std::span<const int> at) {
  auto graph = SlideGraph::Of(cells);
  if (!graph) return std::nullopt;
  const int n = graph->n;
  auto start = graph->Values(at);
  if (!start) return std::nullopt;
  const int home = n - 1;
  // The order: farthest from the empty cell's home first, so that the last tiles are brought
  // home where the empty cell ends; the lower number first among equals.
  std::vector<int> order;
  for (int t = 0; t < n - 1; ++t) order.push_back(t);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return graph->distance[static_cast<size_t>(a)][static_cast<size_t>(home)] >
           graph->distance[static_cast<size_t>(b)][static_cast<size_t>(home)];
  });
  for (int t : order)
    if (graph->distance[static_cast<size_t>(t)][static_cast<size_t>(home)] < 0) return std::nullopt;

  std::vector<int> values = *start;  // by cell; the empty cell is n - 1
  std::vector<int> taps;
  // The keys of where a tile (or the empty cell, value n - 1) stands, xored together.
  std::vector<uint64_t> keys(static_cast<size_t>(n) * static_cast<size_t>(n));
  for (size_t i = 0; i < keys.size(); ++i) keys[i] = Mix(i + 1);
  std::vector<bool> minded(static_cast<size_t>(n), false);
  minded[static_cast<size_t>(n - 1)] = true;
  for (size_t step = 0; step < order.size(); ++step) {
    minded[static_cast<size_t>(order[step])] = true;
    // Best-first over arrangements told apart only by the minded tiles: slides so far plus
    // kEstimateWeight times the estimate, fewest first. The estimate is the minded tiles'
    // distances home, and while the step's tile is away, the empty cell's distance to a cell
    // next to it, since that tile moves only into the empty cell. Arrangements are kept one
    // after another in one buffer, n bytes each.
    const int next = order[step];
    auto estimate = [&](const uint8_t* v) {
      int h = 0, nextAt = next, emptyAt = 0;
      for (int c = 0; c < n; ++c) {
        if (v[c] == n - 1) emptyAt = c;
        else if (minded[v[c]]) h += graph->distance[v[c]][static_cast<size_t>(c)];
        if (v[c] == next) nextAt = c;
      }
      if (nextAt != next) h += graph->distance[static_cast<size_t>(emptyAt)][static_cast<size_t>(nextAt)] - 1;
      return h;
    };
    auto keyOf = [&](const uint8_t* v) {
      uint64_t k = 0;
      for (int c = 0; c < n; ++c)
        if (minded[v[c]]) k ^= keys[v[c] * static_cast<size_t>(n) + static_cast<size_t>(c)];
      return k;
    };
    std::vector<uint8_t> kept(values.begin(), values.end());
    std::vector<Visit> visits{{0, -1, -1}};
    KeyIndex seen(kStepArrangements);
    seen.Put(keyOf(kept.data()), 0);
    using Entry = std::tuple<int, int, int>;  // slides + weighed estimate, estimate, visit
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const int h0 = estimate(kept.data());
    open.push({kEstimateWeight * h0, h0, 0});
    int reached = -1;
    std::vector<uint8_t> w(static_cast<size_t>(n));
    while (!open.empty() && visits.size() < kStepArrangements) {
      const auto [f, h, id] = open.top();
      open.pop();
      if (h == 0) {
        reached = id;
        break;
      }
      const int g = visits[static_cast<size_t>(id)].g;
      if (f - kEstimateWeight * h > g) continue;  // reached more cheaply since it was queued
      const int empty = static_cast<int>(std::find(kept.begin() + static_cast<std::ptrdiff_t>(id) * n,
                                                   kept.begin() + static_cast<std::ptrdiff_t>(id + 1) * n, n - 1) -
                                         (kept.begin() + static_cast<std::ptrdiff_t>(id) * n));
      for (int x : graph->neighbours[static_cast<size_t>(empty)]) {
        const uint8_t* v = &kept[static_cast<size_t>(id) * static_cast<size_t>(n)];
        std::copy(v, v + n, w.begin());
        std::swap(w[static_cast<size_t>(x)], w[static_cast<size_t>(empty)]);
        const uint64_t key = keyOf(w.data());
        const int before = seen.Find(key);
        if (before >= 0 && visits[static_cast<size_t>(before)].g <= g + 1) continue;
        const int nid = static_cast<int>(visits.size());
        const int hh = estimate(w.data());
        visits.push_back({g + 1, id, x});
        kept.insert(kept.end(), w.begin(), w.end());
        seen.Put(key, nid);
        open.push({g + 1 + kEstimateWeight * hh, hh, nid});
      }
    }
    if (reached < 0) return std::nullopt;
    std::vector<int> way;  // the empty cell's cells, last first
    for (int id = reached; visits[static_cast<size_t>(id)].parent >= 0; id = visits[static_cast<size_t>(id)].parent)
      way.push_back(visits[static_cast<size_t>(id)].cell);
    for (auto it = way.rbegin(); it != way.rend(); ++it) {
      const int empty = static_cast<int>(std::find(values.begin(), values.end(), n - 1) - values.begin());
      taps.push_back(graph->TileOf(values[static_cast<size_t>(*it)]));
      std::swap(values[static_cast<size_t>(*it)], values[static_cast<size_t>(empty)]);
    }
  }
  // Every tile is home; the empty cell may not be, and every tile's cell is taken, so it is.
  return taps;
}

}  // namespace boardlogic
