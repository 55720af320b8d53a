// Neighbour lists, cell distances and arrangement checks shared by the exact and best-effort solvers.
#include "board/logic/SlideGraph.h"

#include <deque>

#include "board/logic/HexLattice.h"

namespace boardlogic {

// Turns cell positions into neighbour lists and a table of shortest distances, one breadth-first
// search per starting cell. Values checks a caller's arrangement and recodes its empty cell as n -
// 1; HomeDistance indexes the table with such values unchecked, so they must already be in range.
std::optional<SlideGraph> SlideGraph::Of(std::span<const Vec3> cells) {
  SlideGraph g;
  g.n = static_cast<int>(cells.size());
  if (g.n < 1) return std::nullopt;
  const size_t n = cells.size();
  g.neighbours.resize(n);
  for (size_t a = 0; a < n; ++a)
    for (size_t b = 0; b < n; ++b)
      if (a != b && IsNeighbour(cells[a], cells[b])) g.neighbours[a].push_back(static_cast<int>(b));
  g.distance.assign(n, std::vector<int>(n, -1));
  for (size_t from = 0; from < n; ++from) {
    std::vector<int>& d = g.distance[from];
    std::deque<int> queue{static_cast<int>(from)};
    d[from] = 0;
    while (!queue.empty()) {
      int c = queue.front();
      queue.pop_front();
      for (int nb : g.neighbours[static_cast<size_t>(c)])
        if (d[static_cast<size_t>(nb)] < 0) {
          d[static_cast<size_t>(nb)] = d[static_cast<size_t>(c)] + 1;
          queue.push_back(nb);
        }
    }
  }
  return g;
}

std::optional<std::vector<int>> SlideGraph::Values(std::span<const int> at) const {
  if (static_cast<int>(at.size()) != n) return std::nullopt;
  std::vector<int> values(static_cast<size_t>(n));
  std::vector<bool> used(static_cast<size_t>(n), false);
  for (int c = 0; c < n; ++c) {
    int t = at[static_cast<size_t>(c)];
    int v = t == -1 ? n - 1 : t;
    // A literal n - 1 is refused because it would pass for the empty cell: with n = 4, {0, -1, 1,
    // 2} becomes {0, 3, 1, 2}, but {0, 3, 1, 2} as input fails. Since n distinct values fill 0 to
    // n - 1, exactly one cell is empty.
    if (v < 0 || v > n - 1 || (t != -1 && t == n - 1) || used[static_cast<size_t>(v)]) return std::nullopt;
    used[static_cast<size_t>(v)] = true;
    values[static_cast<size_t>(c)] = v;
  }
  return values;
}

int SlideGraph::HomeDistance(std::span<const int> values) const {
  int sum = 0;
  for (int c = 0; c < n; ++c) {
    int v = values[static_cast<size_t>(c)];
    // Each slide also moves the empty cell, so counting it could push the sum above the true
    // minimum.
    if (v == n - 1) continue;
    int d = distance[static_cast<size_t>(v)][static_cast<size_t>(c)];
    if (d < 0) return -1;
    sum += d;
  }
  return sum;
}

}  // namespace boardlogic
