// Builds the distance table breadth-first from the solved arrangement and reads shortest solutions out of it.
#include "board/logic/DistanceTable.h"

#include <bit>
#include <deque>
#include <mutex>

namespace boardlogic {
namespace {

constexpr int kUnreached = 15;
constexpr int kModulus = 15;
constexpr size_t kCachedTables = 8;

uint64_t Factorial(int k) {
  uint64_t f = 1;
  for (int i = 2; i <= k; ++i) f *= static_cast<uint64_t>(i);
  return f;
}

// Cell values packed four bits a cell, and the empty cell's position above them, so the
// breadth-first frontier needs one word an arrangement.
using Packed = uint64_t;
constexpr int kEmptyShift = 56;

Packed Pack(std::span<const int> values, int empty) {
  Packed p = static_cast<Packed>(empty) << kEmptyShift;
  for (size_t c = 0; c < values.size(); ++c) p |= static_cast<Packed>(values[c]) << (4 * c);
  return p;
}
int ValueAt(Packed p, int c) { return static_cast<int>((p >> (4 * c)) & 0xF); }
int EmptyOf(Packed p) { return static_cast<int>(p >> kEmptyShift); }
// The tile on `from` slides into the empty cell, which moves to `from`.
Packed Slide(Packed p, int empty, int from) {
  Packed v = (p >> (4 * from)) & 0xF;
  p &= ~(Packed{0xF} << (4 * from)) & ~(Packed{0xFF} << kEmptyShift);
  return p | (v << (4 * empty)) | (static_cast<Packed>(from) << kEmptyShift);
}

}  // namespace

uint64_t DistanceTable::Rank(std::span<const int> values) const {
  const int n = graph_.n;
  uint64_t rank = 0;
  uint32_t used = 0;
  for (int c = 0; c < n; ++c) {
    uint32_t v = static_cast<uint32_t>(values[static_cast<size_t>(c)]);
    uint32_t smallerFree = v - static_cast<uint32_t>(std::popcount(used & ((1u << v) - 1)));
    rank = rank * static_cast<uint64_t>(n - c) + smallerFree;
    used |= 1u << v;
  }
  return rank;
}

int DistanceTable::Get(uint64_t rank) const { return (nibbles_[rank >> 1] >> ((rank & 1) * 4)) & 0xF; }

void DistanceTable::Set(uint64_t rank, int value) {
  uint8_t& b = nibbles_[rank >> 1];
  int shift = static_cast<int>(rank & 1) * 4;
  b = static_cast<uint8_t>((b & ~(0xF << shift)) | (value << shift));
}

std::optional<DistanceTable> DistanceTable::Build(std::span<const Vec3> cells, const std::atomic<bool>* cancel) {
  if (cells.empty() || static_cast<int>(cells.size()) > kMaxTableCells) return std::nullopt;
  auto graph = SlideGraph::Of(cells);
  if (!graph) return std::nullopt;
  DistanceTable table(std::move(*graph));
  const int n = table.graph_.n;
  table.nibbles_.assign((Factorial(n) + 1) / 2, 0xFF);

  // The empty cell's nibble in a packed arrangement is left 0 and read as n - 1: that keeps a
  // slide to three masked writes, and ranking reads the nibbles directly.
  auto rankPacked = [n](Packed p) {
    const int empty = EmptyOf(p);
    uint64_t rank = 0;
    uint32_t used = 0;
    for (int c = 0; c < n; ++c) {
      uint32_t v = c == empty ? static_cast<uint32_t>(n - 1) : static_cast<uint32_t>(ValueAt(p, c));
      rank = rank * static_cast<uint64_t>(n - c) + (v - static_cast<uint32_t>(std::popcount(used & ((1u << v) - 1))));
      used |= 1u << v;
    }
    return rank;
  };
  std::vector<int> values(static_cast<size_t>(n));
  for (int c = 0; c < n; ++c) values[static_cast<size_t>(c)] = c == n - 1 ? 0 : c;
  std::vector<Packed> frontier{Pack(values, n - 1)}, next;
  table.Set(rankPacked(frontier.front()), 0);
  table.reachable_ = 1;
  for (int depth = 1; !frontier.empty(); ++depth) {
    next.clear();
    for (size_t i = 0; i < frontier.size(); ++i) {
      // Looked at every few thousand arrangements: a cancelled build stops within microseconds.
      if ((i & 4095) == 0 && cancel && cancel->load(std::memory_order_relaxed)) return std::nullopt;
      const Packed p = frontier[i];
      const int empty = EmptyOf(p);
      for (int from : table.graph_.neighbours[static_cast<size_t>(empty)]) {
        Packed q = Slide(p, empty, from);
        uint64_t r = rankPacked(q);
        if (table.Get(r) != kUnreached) continue;
        table.Set(r, depth % kModulus);
        next.push_back(q);
      }
    }
    table.reachable_ += next.size();
    frontier.swap(next);
  }
  return table;
}

std::shared_ptr<const DistanceTable> DistanceTable::Shared(std::span<const Vec3> cells, const std::atomic<bool>* cancel) {
  auto graph = SlideGraph::Of(cells);
  if (!graph || graph->n > kMaxTableCells) return nullptr;
  // Two boards with the same neighbour lists in the same cell order have the same table,
  // wherever on the lattice they lie. A session plays a few boards over and over, so the last
  // few shapes are kept and the oldest goes first.
  static std::mutex mutex;
  static std::deque<std::pair<std::vector<std::vector<int>>, std::shared_ptr<const DistanceTable>>> cache;
  std::lock_guard lock(mutex);
  for (const auto& [shape, table] : cache)
    if (shape == graph->neighbours) return table;
  auto built = Build(cells, cancel);
  if (!built) return nullptr;
  auto shared = std::make_shared<const DistanceTable>(std::move(*built));
  if (cache.size() >= kCachedTables) cache.pop_front();
  cache.emplace_back(graph->neighbours, shared);
  return shared;
}

std::optional<std::vector<int>> DistanceTable::Walk(std::vector<int> values, bool firstOnly) const {
  const int n = graph_.n;
  int d = Get(Rank(values));
  if (d == kUnreached) return std::nullopt;
  int empty = 0;
  while (values[static_cast<size_t>(empty)] != n - 1) ++empty;
  std::vector<int> taps;
  for (;;) {
    bool solved = true;
    for (int c = 0; c < n && solved; ++c) solved = values[static_cast<size_t>(c)] == c;
    if (solved) return taps;
    const int want = (d + kModulus - 1) % kModulus;
    int step = -1;
    for (int from : graph_.neighbours[static_cast<size_t>(empty)]) {
      std::swap(values[static_cast<size_t>(empty)], values[static_cast<size_t>(from)]);
      bool down = Get(Rank(values)) == want;
      std::swap(values[static_cast<size_t>(empty)], values[static_cast<size_t>(from)]);
      if (down) {
        step = from;
        break;
      }
    }
    if (step < 0) return std::nullopt;  // cannot happen for a table built from solved
    taps.push_back(graph_.TileOf(values[static_cast<size_t>(step)]));
    std::swap(values[static_cast<size_t>(empty)], values[static_cast<size_t>(step)]);
    empty = step;
    d = want;
    if (firstOnly) return taps;
  }
}

std::optional<int> DistanceTable::Distance(std::span<const int> at) const {
  auto taps = Taps(at);
  if (!taps) return std::nullopt;
  return static_cast<int>(taps->size());
}

std::optional<std::vector<int>> DistanceTable::Taps(std::span<const int> at) const {
  auto values = graph_.Values(at);
  if (!values) return std::nullopt;
  return Walk(std::move(*values), false);
}

std::optional<int> DistanceTable::BestTap(std::span<const int> at) const {
  auto values = graph_.Values(at);
  if (!values) return std::nullopt;
  auto taps = Walk(std::move(*values), true);
  if (!taps || taps->empty()) return std::nullopt;
  return taps->front();
}

}  // namespace boardlogic
