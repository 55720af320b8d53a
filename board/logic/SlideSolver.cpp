// Breadth-first search over the arrangements of a small board, from both ends at once, each arrangement packed into one integer.
#include "board/logic/SlideSolver.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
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

int At(Packed p, int c) { return static_cast<int>((p >> (4 * c)) & 0xF); }

int EmptyOf(Packed p, int n) {
  for (int c = 0; c < n; ++c)
    if (At(p, c) == n - 1) return c;
  return -1;
}

struct Node {
  Packed state;
  int empty;
};

// The arrangements a side has seen: only which ones when counting slides, and also the cell the
// empty cell came from (-1 for the root) when the taps are wanted.
using SeenOnly = std::unordered_set<Packed>;
using SeenWithWay = std::unordered_map<Packed, int8_t>;

bool Insert(SeenOnly& seen, Packed s, int) { return seen.insert(s).second; }
bool Insert(SeenWithWay& seen, Packed s, int prev) { return seen.emplace(s, static_cast<int8_t>(prev)).second; }

// One side of the search: every arrangement within `depth` slides of its root, and the ones at
// exactly `depth` still to be expanded.
template <class Seen>
struct Side {
  Seen seen;
  std::vector<Node> frontier;
  int depth = 0;
};

// The arrangements from `s` back to the side's root, following the empty cell's way.
std::vector<Packed> ChainToRoot(const Side<SeenWithWay>& side, Packed s, int n) {
  std::vector<Packed> chain{s};
  for (int prev = side.seen.at(s); prev >= 0; prev = side.seen.at(s)) {
    s = SwapCells(s, EmptyOf(s, n), prev);
    chain.push_back(s);
  }
  return chain;
}

// The tiles slid along a way through the arrangements: each time the one on the cell the empty
// cell moves to.
std::vector<int> TapsAlong(const std::vector<Packed>& way, int n) {
  std::vector<int> taps;
  for (size_t i = 0; i + 1 < way.size(); ++i) taps.push_back(At(way[i], EmptyOf(way[i + 1], n)));
  return taps;
}

// A shortest solution: its length, and with SeenWithWay its taps.
struct Found {
  int slides = 0;
  std::vector<int> taps;
};

template <class Seen>
std::optional<Found> Search(std::span<const Vec3> cells, std::span<const int> at, int maxMoves) {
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
  if (from == goal) return Found{};

  std::vector<std::vector<int>> neighbours(static_cast<size_t>(n));
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b)
      if (a != b && IsNeighbour(cells[static_cast<size_t>(a)], cells[static_cast<size_t>(b)]))
        neighbours[static_cast<size_t>(a)].push_back(b);

  // Whole levels are expanded one side at a time, the smaller frontier first. With no meeting so
  // far the shortest solution is longer than the two depths together, so the first arrangement
  // one side reaches that the other has seen closes a shortest solution.
  Side<Seen> sides[2];
  Insert(sides[0].seen, from, -1);
  sides[0].frontier.push_back({from, emptyAt});
  Insert(sides[1].seen, goal, -1);
  sides[1].frontier.push_back({goal, n - 1});
  std::vector<Node> next;
  while (sides[0].depth + sides[1].depth < maxMoves) {
    Side<Seen>& grow = sides[0].frontier.size() <= sides[1].frontier.size() ? sides[0] : sides[1];
    Side<Seen>& other = &grow == &sides[0] ? sides[1] : sides[0];
    if (grow.frontier.empty()) return std::nullopt;  // every arrangement reachable has been seen
    next.clear();
    for (const Node& node : grow.frontier) {
      for (int nb : neighbours[static_cast<size_t>(node.empty)]) {
        Packed s = SwapCells(node.state, node.empty, nb);
        if (other.seen.count(s)) {
          Found found{grow.depth + 1 + other.depth, {}};
          if constexpr (std::is_same_v<Seen, SeenWithWay>) {
            Insert(grow.seen, s, node.empty);
            std::vector<Packed> way = ChainToRoot(sides[0], s, n);
            std::reverse(way.begin(), way.end());
            std::vector<Packed> rest = ChainToRoot(sides[1], s, n);
            way.insert(way.end(), rest.begin() + 1, rest.end());
            found.taps = TapsAlong(way, n);
          }
          return found;
        }
        if (Insert(grow.seen, s, node.empty)) next.push_back({s, nb});
      }
    }
    grow.frontier.swap(next);
    grow.depth += 1;
  }
  return std::nullopt;
}

}  // namespace

// Counting alone keeps no way back, which makes the move-limit check of a shuffle faster.
std::optional<int> ShortestSlideSolution(std::span<const Vec3> cells, std::span<const int> at, int maxMoves) {
  auto found = Search<SeenOnly>(cells, at, maxMoves);
  if (!found) return std::nullopt;
  return found->slides;
}

std::optional<std::vector<int>> ShortestSlideTaps(std::span<const Vec3> cells, std::span<const int> at, int maxMoves) {
  auto found = Search<SeenWithWay>(cells, at, maxMoves);
  if (!found) return std::nullopt;
  return std::move(found->taps);
}

std::optional<SlideBoard> BoardFromPositions(std::span<const Vec3> homes, std::span<const Vec3> now, const Vec3& empty) {
  if (homes.size() != now.size()) return std::nullopt;
  auto same = [](const Vec3& a, const Vec3& b) { return Vec3::Distance(a, b) < 0.01f; };
  auto cellOf = [&](const std::vector<Vec3>& cells, const Vec3& p) {
    for (size_t c = 0; c < cells.size(); ++c)
      if (same(cells[c], p)) return static_cast<int>(c);
    return -1;
  };
  SlideBoard board;
  for (const Vec3& h : homes) {
    if (cellOf(board.cells, h) != -1) return std::nullopt;
    board.cells.push_back(h);
  }
  // The empty cell's home: the one place in use now that is no tile's home.
  std::optional<Vec3> spare;
  auto consider = [&](const Vec3& p) {
    if (cellOf(board.cells, p) != -1) return true;
    if (spare && !same(*spare, p)) return false;
    spare = p;
    return true;
  };
  for (const Vec3& p : now)
    if (!consider(p)) return std::nullopt;
  if (!consider(empty)) return std::nullopt;
  if (!spare) return std::nullopt;
  board.cells.push_back(*spare);
  // -2 marks a cell nothing stands on yet; each must get exactly one tile or the empty cell.
  board.at.assign(board.cells.size(), -2);
  auto place = [&](const Vec3& p, int what) {
    int c = cellOf(board.cells, p);
    if (c < 0 || board.at[static_cast<size_t>(c)] != -2) return false;
    board.at[static_cast<size_t>(c)] = what;
    return true;
  };
  for (size_t k = 0; k < now.size(); ++k)
    if (!place(now[k], static_cast<int>(k))) return std::nullopt;
  if (!place(empty, -1)) return std::nullopt;
  return board;
}

}  // namespace boardlogic
