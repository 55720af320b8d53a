// Weighted A* over packed arrangements, and the choice between an exact and a best-effort first move.
#include "board/logic/HintSearch.h"

#include <algorithm>
#include <queue>
#include <unordered_map>

#include "board/logic/DistanceTable.h"
#include "board/logic/OptimalSearch.h"
#include "board/logic/SlideGraph.h"

namespace boardlogic {
namespace {

// Boards reach 40 cells, so an arrangement is kept as its values, and nodes by index.
struct Node {
  // Indexed by cell: the value of the tile standing there, or n - 1 on the empty cell.
  std::vector<int> values;
  int empty = 0;
  int g = 0;
  int h = 0;
  int parent = -1;
  int tapped = -1;  // the tile slid to get here
};

// Xor and multiply per value, so the order of the values counts. Two arrangements that collide are
// still told apart by the map's own vector comparison.
struct VectorHash {
  size_t operator()(const std::vector<int>& v) const {
    size_t h = 1469598103934665603ull;
    for (int x : v) h = (h ^ static_cast<size_t>(x)) * 1099511628211ull;
    return h;
  }
};

}  // namespace

std::optional<HintPlan> WeightedHintPlan(std::span<const Vec3> cells, std::span<const int> at, int64_t nodeBudget,
                                         int weight, const std::atomic<bool>* cancel) {
  auto graph = SlideGraph::Of(cells);
  if (!graph) return std::nullopt;
  auto values = graph->Values(at);
  if (!values) return std::nullopt;
  const int h0 = graph->HomeDistance(*values);
  if (h0 <= 0) return std::nullopt;
  const int n = graph->n;

  std::vector<Node> nodes;
  std::unordered_map<std::vector<int>, int, VectorHash> best;  // arrangement -> node with least g
  using Entry = std::pair<int, int>;                           // (f, node), least f first
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  int empty = 0;
  while ((*values)[static_cast<size_t>(empty)] != n - 1) ++empty;
  nodes.push_back({*values, empty, 0, h0, -1, -1});
  best.emplace(*values, 0);
  open.push({weight * h0, 0});
  int nearest = 0, solved = -1;
  HintPlan plan;
  while (!open.empty() && plan.nodes < nodeBudget) {
    const int id = open.top().second;
    open.pop();
    // A node reached again more cheaply later is left in the queue; its cheaper copy counts.
    if (best.at(nodes[static_cast<size_t>(id)].values) != id) continue;
    if (nodes[static_cast<size_t>(id)].h == 0) {
      solved = id;
      break;
    }
    ++plan.nodes;
    // Looked at on the first node too: a flag set before the call stops even a short plan.
    if ((plan.nodes & 1023) == 1 && cancel && cancel->load(std::memory_order_relaxed)) return std::nullopt;
    for (int from : graph->neighbours[static_cast<size_t>(nodes[static_cast<size_t>(id)].empty)]) {
      Node next = nodes[static_cast<size_t>(id)];
      const int e = next.empty;
      const int tile = next.values[static_cast<size_t>(from)];
      const std::vector<int>& home = graph->distance[static_cast<size_t>(tile)];
      next.h += home[static_cast<size_t>(e)] - home[static_cast<size_t>(from)];
      next.values[static_cast<size_t>(e)] = tile;
      next.values[static_cast<size_t>(from)] = n - 1;
      next.empty = from;
      next.g += 1;
      next.parent = id;
      next.tapped = graph->TileOf(tile);
      auto it = best.find(next.values);
      if (it != best.end() && nodes[static_cast<size_t>(it->second)].g <= next.g) continue;
      int nid = static_cast<int>(nodes.size());
      int nf = next.g + weight * next.h;
      if (next.h < nodes[static_cast<size_t>(nearest)].h) nearest = nid;
      if (it != best.end())
        it->second = nid;
      else
        best.emplace(next.values, nid);
      nodes.push_back(std::move(next));
      open.push({nf, nid});
    }
  }
  int end = solved >= 0 ? solved : nearest;
  plan.solves = solved >= 0;
  for (int id = end; nodes[static_cast<size_t>(id)].parent >= 0; id = nodes[static_cast<size_t>(id)].parent)
    plan.taps.push_back(nodes[static_cast<size_t>(id)].tapped);
  std::reverse(plan.taps.begin(), plan.taps.end());
  return plan;
}

std::optional<int> BestMoveHint(std::span<const Vec3> cells, std::span<const int> at, int64_t exactBudget,
                                int64_t planBudget, const std::atomic<bool>* cancel) {
  auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
  if (static_cast<int>(cells.size()) <= kMaxTableCells) {
    auto table = DistanceTable::Shared(cells, cancel);
    if (table) {
      if (auto tap = table->BestTap(at)) return tap;
      if (table->Distance(at)) return std::nullopt;  // solved
    }
  } else if (exactBudget > 0) {
    // The search builds the board's databases before it spends any of its budget, seconds on
    // the largest boards: with nothing to spend, that build would buy no answer.
    OptimalResult exact = OptimalSlideSolution(cells, at, exactBudget, cancel);
    if (exact.slides) return exact.taps.empty() ? std::nullopt : std::optional<int>(exact.taps.front());
  }
  if (cancelled()) return std::nullopt;
  auto plan = WeightedHintPlan(cells, at, planBudget, 3, cancel);
  if (!plan || plan->taps.empty()) return std::nullopt;
  return plan->taps.front();
}

}  // namespace boardlogic
