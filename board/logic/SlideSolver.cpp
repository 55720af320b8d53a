// Breadth-first search over the arrangements of a small board, from both ends at once, each arrangement packed into one integer.
#include "board/logic/SlideSolver.h"

#include <array>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "board/logic/HexLattice.h"

namespace boardlogic {
namespace {

// Four bits per cell: the tile on it, or n - 1 for the empty cell.
using Packed = uint64_t;

Packed Pack(const std::array<int, kMaxSolverCells>& a, int n) {
  Packed p = 0;
  for (int c = 0; c < n; ++c) p |= static_cast<Packed>(a[static_cast<size_t>(c)]) << (4 * c);
  return p;
}

Packed SwapCells(Packed p, int a, int b) {
  Packed va = (p >> (4 * a)) & 0xF, vb = (p >> (4 * b)) & 0xF;
  p &= ~((Packed{0xF} << (4 * a)) | (Packed{0xF} << (4 * b)));
  return p | (vb << (4 * a)) | (va << (4 * b));
}

struct Node {
  Packed state;
  int empty;
};

// One side of the search: every arrangement within `depth` slides of its root, and the ones at
// exactly `depth` still to be expanded.
struct Side {
  std::unordered_set<Packed> seen;
  std::vector<Node> frontier;
  int depth = 0;
};

}  // namespace

std::optional<int> ShortestSlideSolution(std::span<const Vec3> cells, std::span<const int> at, int maxMoves) {
  const int n = static_cast<int>(cells.size());
  if (n < 1 || n > kMaxSolverCells || static_cast<int>(at.size()) != n || maxMoves < 0) return std::nullopt;
  std::array<int, kMaxSolverCells> start{};
  std::vector<bool> seen(static_cast<size_t>(n), false);
  int emptyAt = -1;
  for (int c = 0; c < n; ++c) {
    int t = at[static_cast<size_t>(c)];
    if (t == -1) {
      if (emptyAt != -1) return std::nullopt;
      emptyAt = c;
      t = n - 1;
    } else if (t < 0 || t >= n - 1 || seen[static_cast<size_t>(t)]) {
      return std::nullopt;
    }
    seen[static_cast<size_t>(t)] = true;
    start[static_cast<size_t>(c)] = t;
  }
  if (emptyAt == -1) return std::nullopt;

  std::array<int, kMaxSolverCells> solved{};
  for (int c = 0; c < n; ++c) solved[static_cast<size_t>(c)] = c;
  const Packed goal = Pack(solved, n);
  const Packed from = Pack(start, n);
  if (from == goal) return 0;

  std::vector<std::vector<int>> neighbours(static_cast<size_t>(n));
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b)
      if (a != b && IsNeighbour(cells[static_cast<size_t>(a)], cells[static_cast<size_t>(b)]))
        neighbours[static_cast<size_t>(a)].push_back(b);

  // Whole levels are expanded one side at a time, the smaller frontier first. With no meeting so
  // far the shortest solution is longer than the two depths together, so the first arrangement
  // one side reaches that the other has seen closes a shortest solution.
  Side sides[2];
  sides[0].seen.insert(from);
  sides[0].frontier.push_back({from, emptyAt});
  sides[1].seen.insert(goal);
  sides[1].frontier.push_back({goal, n - 1});
  std::vector<Node> next;
  while (sides[0].depth + sides[1].depth < maxMoves) {
    Side& grow = sides[0].frontier.size() <= sides[1].frontier.size() ? sides[0] : sides[1];
    Side& other = &grow == &sides[0] ? sides[1] : sides[0];
    if (grow.frontier.empty()) return std::nullopt;  // every arrangement reachable has been seen
    next.clear();
    for (const Node& node : grow.frontier) {
      for (int nb : neighbours[static_cast<size_t>(node.empty)]) {
        Packed s = SwapCells(node.state, node.empty, nb);
        if (other.seen.count(s)) return grow.depth + 1 + other.depth;
        if (grow.seen.insert(s).second) next.push_back({s, nb});
      }
    }
    grow.frontier.swap(next);
    grow.depth += 1;
  }
  return std::nullopt;
}

}  // namespace boardlogic
