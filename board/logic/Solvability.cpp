// Solvability of a board under sliding moves, from the shape of its free cells' neighbour graph.
#include "board/logic/Solvability.h"

#include <algorithm>
#include <vector>

namespace boardlogic {
namespace {

using Graph = std::vector<std::vector<int>>;

Graph NeighbourGraph(std::span<const Vec3> cells) {
  Graph g(cells.size());
  for (size_t i = 0; i < cells.size(); ++i)
    for (size_t j = i + 1; j < cells.size(); ++j)
      if (IsNeighbour(cells[i], cells[j])) {
        g[i].push_back(static_cast<int>(j));
        g[j].push_back(static_cast<int>(i));
      }
  return g;
}

// Number of cells reached from the first cell that is not `removed`.
int Reached(const Graph& g, int removed) {
  int n = static_cast<int>(g.size());
  int start = removed == 0 ? 1 : 0;
  if (start >= n) return 0;
  std::vector<char> seen(g.size(), 0);
  std::vector<int> stack{start};
  seen[static_cast<size_t>(start)] = 1;
  int count = 0;
  while (!stack.empty()) {
    int v = stack.back();
    stack.pop_back();
    ++count;
    for (int w : g[static_cast<size_t>(v)])
      if (w != removed && !seen[static_cast<size_t>(w)]) {
        seen[static_cast<size_t>(w)] = 1;
        stack.push_back(w);
      }
  }
  return count;
}

bool IsBipartite(const Graph& g) {
  std::vector<int> side(g.size(), -1);
  for (size_t s = 0; s < g.size(); ++s) {
    if (side[s] >= 0) continue;
    side[s] = 0;
    std::vector<int> stack{static_cast<int>(s)};
    while (!stack.empty()) {
      int v = stack.back();
      stack.pop_back();
      for (int w : g[static_cast<size_t>(v)]) {
        if (side[static_cast<size_t>(w)] < 0) {
          side[static_cast<size_t>(w)] = 1 - side[static_cast<size_t>(v)];
          stack.push_back(w);
        } else if (side[static_cast<size_t>(w)] == side[static_cast<size_t>(v)]) {
          return false;
        }
      }
    }
  }
  return true;
}

// Seven cells, two of degree three joined by three paths of 2, 3 and 3 edges (the graph is
// already known to be 2-connected here).
bool IsTheta0(const Graph& g) {
  if (g.size() != 7) return false;
  std::vector<int> branch;
  for (size_t v = 0; v < g.size(); ++v) {
    size_t d = g[v].size();
    if (d == 3) branch.push_back(static_cast<int>(v));
    else if (d != 2) return false;
  }
  if (branch.size() != 2) return false;
  std::vector<int> lengths;
  for (int first : g[static_cast<size_t>(branch[0])]) {
    int prev = branch[0], cur = first, len = 1;
    while (cur != branch[1]) {
      const std::vector<int>& nb = g[static_cast<size_t>(cur)];
      if (nb.size() != 2) return false;
      int next = nb[0] == prev ? nb[1] : nb[0];
      prev = cur;
      cur = next;
      ++len;
      if (len > 7) return false;
    }
    lengths.push_back(len);
  }
  std::sort(lengths.begin(), lengths.end());
  return lengths == std::vector<int>{2, 3, 3};
}

}  // namespace

const char* SolvabilityText(Solvability s) {
  switch (s) {
    case Solvability::Solvable: return "solvable";
    case Solvability::NoCells: return "no free cells";
    case Solvability::Disconnected: return "free cells not connected";
    case Solvability::CutVertex: return "a single cell splits the board";
    case Solvability::Cycle: return "the free cells form a ring";
    case Solvability::Bipartite: return "the neighbour graph is bipartite";
    case Solvability::Theta0: return "the seven-cell theta graph";
  }
  return "?";
}

Solvability CheckSolvability(std::span<const Vec3> freeCells) {
  const int n = static_cast<int>(freeCells.size());
  if (n == 0) return Solvability::NoCells;
  Graph g = NeighbourGraph(freeCells);
  if (Reached(g, -1) != n) return Solvability::Disconnected;
  // A single tile can reach every cell of a connected board.
  if (n <= 2) return Solvability::Solvable;
  for (int v = 0; v < n; ++v)
    if (Reached(g, v) != n - 1) return Solvability::CutVertex;
  bool allDegreeTwo = std::all_of(g.begin(), g.end(), [](const std::vector<int>& nb) { return nb.size() == 2; });
  // On a ring the tiles keep their cyclic order, which says nothing when there are only two.
  if (allDegreeTwo) return n == 3 ? Solvability::Solvable : Solvability::Cycle;
  if (IsBipartite(g)) return Solvability::Bipartite;
  if (IsTheta0(g)) return Solvability::Theta0;
  return Solvability::Solvable;
}

Solvability CheckBoardSolvability(std::span<const BoardCell> cells) {
  std::vector<Vec3> free = FreePositions(cells);
  return CheckSolvability(free);
}

}  // namespace boardlogic
