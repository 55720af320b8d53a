// Iterative-deepening A* over slides, bounded below by the board's additive pattern databases.
#include "board/logic/OptimalSearch.h"

#include <limits>

#include "board/logic/PatternDatabase.h"

namespace boardlogic {
namespace {

constexpr int kFound = -1;
constexpr int kOutOfBudget = -2;

struct Search {
  const PatternDatabase& db;
  const SlideGraph& g;
  std::vector<int> values;  // by cell
  std::vector<int> cellOf;  // by value
  std::vector<int> path;    // the cells the empty cell moved to
  int64_t budget = 0;
  int64_t nodes = 0;
  int bound = 0;
  const std::atomic<bool>* cancel = nullptr;

  // The least f beyond `bound` seen below this node, or kFound / kOutOfBudget.
  int Dive(int empty, int cameFrom, int depth) {
    const int h = db.Bound(cellOf);
    if (h < 0) return std::numeric_limits<int>::max();
    const int f = depth + h;
    if (f > bound) return f;
    // No tile away from home: the bound counts every tile's slides, and the empty cell is home.
    if (h == 0 && empty == g.n - 1) {
      bool solved = true;
      for (int c = 0; c < g.n && solved; ++c) solved = values[static_cast<size_t>(c)] == c;
      if (solved) return kFound;
    }
    if (++nodes > budget) return kOutOfBudget;
    // A cancel ends the search as a spent budget does: no result. Looked at on the first node
    // too, so a flag set before the call stops even a search that would end within a few.
    if ((nodes & 1023) == 1 && cancel && cancel->load(std::memory_order_relaxed)) return kOutOfBudget;
    int least = std::numeric_limits<int>::max();
    const int emptyValue = g.n - 1;
    for (int from : g.neighbours[static_cast<size_t>(empty)]) {
      if (from == cameFrom) continue;
      const int tile = values[static_cast<size_t>(from)];
      values[static_cast<size_t>(empty)] = tile;
      values[static_cast<size_t>(from)] = emptyValue;
      cellOf[static_cast<size_t>(tile)] = empty;
      cellOf[static_cast<size_t>(emptyValue)] = from;
      path.push_back(from);
      const int t = Dive(from, empty, depth + 1);
      if (t == kFound) return kFound;
      path.pop_back();
      values[static_cast<size_t>(from)] = tile;
      values[static_cast<size_t>(empty)] = emptyValue;
      cellOf[static_cast<size_t>(tile)] = from;
      cellOf[static_cast<size_t>(emptyValue)] = empty;
      if (t == kOutOfBudget) return kOutOfBudget;
      if (t < least) least = t;
    }
    return least;
  }
};

}  // namespace

OptimalResult OptimalSlideSolution(std::span<const Vec3> cells, std::span<const int> at, int64_t nodeBudget,
                                   const std::atomic<bool>* cancel) {
  OptimalResult result;
  if (cells.size() < 3) return result;
  auto db = PatternDatabase::Shared(cells, cancel);
  if (!db) return result;
  const SlideGraph& graph = db->Graph();
  auto values = graph.Values(at);
  if (!values) return result;
  std::vector<int> cellOf(values->size());
  for (size_t c = 0; c < values->size(); ++c) cellOf[static_cast<size_t>((*values)[c])] = static_cast<int>(c);
  const int h = db->Bound(cellOf);
  if (h < 0) return result;
  const int startEmpty = cellOf[static_cast<size_t>(graph.n - 1)];
  Search s{*db, graph, *values, cellOf, {}, nodeBudget, 0, h, cancel};
  for (;;) {
    const int t = s.Dive(startEmpty, -1, 0);
    result.nodes = s.nodes;
    if (t == kOutOfBudget) return result;
    if (t == kFound) break;
    // Nothing beyond the bound was seen: every arrangement reachable from here has been tried.
    if (t == std::numeric_limits<int>::max()) return result;
    s.bound = t;
  }
  result.slides = static_cast<int>(s.path.size());
  std::vector<int> v = *values;
  int empty = startEmpty;
  for (int from : s.path) {
    result.taps.push_back(graph.TileOf(v[static_cast<size_t>(from)]));
    std::swap(v[static_cast<size_t>(empty)], v[static_cast<size_t>(from)]);
    empty = from;
  }
  return result;
}

}  // namespace boardlogic
