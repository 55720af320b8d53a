// Finds the ways to skip by walking every way in shortlex order and noting effects already seen, then builds a string-matching automaton over them.
#include "board/logic/SlideAutomaton.h"

#include <array>

namespace boardlogic {
namespace {

// Boards of up to 16 cells: an arrangement is four bits a cell, and a way its start cell, up to
// 14 more cells and its length, four bits each.
constexpr int kMaxCells = 16;
constexpr int kMaxSlides = 14;

struct Way {
  uint64_t arrangement;  // what each cell holds after the way, from cell c holding c
  uint64_t code;         // the way itself; its last cell is where the empty cell ends
};

int CellOfCode(uint64_t code, int i) { return static_cast<int>((code >> (4 * i)) & 0xF); }
uint64_t WithLength(uint64_t code, int length) {
  return (code & ~(uint64_t{0xF} << 60)) | (static_cast<uint64_t>(length) << 60);
}
// The same way without its first cell.
uint64_t Tail(uint64_t code, int length) {
  uint64_t cells = (code & ~(uint64_t{0xF} << 60)) >> 4;
  return WithLength(cells, length - 1);
}
// A set of 64-bit values by open addressing; all bits set is never a value here (no
// arrangement has every cell holding 15, no way is 15 slides long). The standard library's
// sets spend most of the automaton's build on their nodes.
class WordSet {
 public:
  // Whether `v` is new; it is in the set afterwards.
  bool Insert(uint64_t v) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    size_t i = Spot(v);
    if (slots_[i] == v) return false;
    slots_[i] = v;
    ++count_;
    return true;
  }
  bool Contains(uint64_t v) const { return !slots_.empty() && slots_[Spot(v)] == v; }

 private:
  static constexpr uint64_t kEmpty = ~uint64_t{0};
  size_t Spot(uint64_t v) const {
    const size_t mask = slots_.size() - 1;
    size_t i = static_cast<size_t>((v * 0x9E3779B97F4A7C15ull) >> 20) & mask;
    while (slots_[i] != kEmpty && slots_[i] != v) i = (i + 1) & mask;
    return i;
  }
  void Grow() {
    std::vector<uint64_t> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, kEmpty);
    for (uint64_t v : old)
      if (v != kEmpty) slots_[Spot(v)] = v;
  }
  std::vector<uint64_t> slots_;
  size_t count_ = 0;
};

uint64_t Swap(uint64_t a, int x, int y) {
  const uint64_t vx = (a >> (4 * x)) & 0xF, vy = (a >> (4 * y)) & 0xF;
  a &= ~((uint64_t{0xF} << (4 * x)) | (uint64_t{0xF} << (4 * y)));
  return a | (vy << (4 * x)) | (vx << (4 * y));
}

}  // namespace

SlideAutomaton SlideAutomaton::Of(const SlideGraph& graph, int maxSlides, size_t maxStates) {
  SlideAutomaton a;
  const int n = graph.n;
  if (n < 1 || n > kMaxCells) return a;
  maxSlides = std::min(maxSlides, kMaxSlides);
  maxStates = std::min(maxStates, size_t{kSkip} - 1);

  // The trie of the ways to skip, one node a prefix, children by cell; node 0 is the root and
  // every cell gets a node under it, so that every state but the root knows its cell.
  std::vector<std::array<int32_t, kMaxCells>> child(1);
  std::vector<uint8_t> ends(1, 0), cellOf(1, 0);
  child[0].fill(-1);
  auto addChild = [&](int node, int cell) {
    child[static_cast<size_t>(node)][static_cast<size_t>(cell)] = static_cast<int32_t>(child.size());
    child.emplace_back();
    child.back().fill(-1);
    ends.push_back(0);
    cellOf.push_back(static_cast<uint8_t>(cell));
    return static_cast<int>(child.size()) - 1;
  };
  for (int c = 0; c < n; ++c) addChild(0, c);

  std::vector<WordSet> seen(static_cast<size_t>(n));  // effects, by start
  WordSet kept;                                       // ways not skipped
  std::vector<Way> layer, next;
  uint64_t identity = 0;
  for (int c = 0; c < n; ++c) identity |= static_cast<uint64_t>(c) << (4 * c);
  for (int c = 0; c < n; ++c) {
    layer.push_back({identity, WithLength(static_cast<uint64_t>(c), 0)});
    seen[static_cast<size_t>(c)].Insert(identity);
    kept.Insert(layer.back().code);
  }
  for (int length = 1; length <= maxSlides && !layer.empty(); ++length) {
    next.clear();
    std::vector<uint64_t> skip;  // this length's ways to skip
    for (const Way& w : layer) {
      const int empty = CellOfCode(w.code, length - 1);
      for (int to : graph.neighbours[static_cast<size_t>(empty)]) {
        const uint64_t code = WithLength(w.code | (static_cast<uint64_t>(to) << (4 * length)), length);
        // A way whose tail is skipped is skipped already, by a shorter way it ends in.
        if (!kept.Contains(Tail(code, length))) continue;
        const uint64_t arrangement = Swap(w.arrangement, empty, to);
        const int start = CellOfCode(code, 0);
        if (seen[static_cast<size_t>(start)].Insert(arrangement)) {
          next.push_back({arrangement, code});
          kept.Insert(code);
        } else {
          skip.push_back(code);
        }
      }
    }
    // Ways are taken in shortlex order: a layer is made in order from the one before, and each
    // way's continuations go in cell order, since neighbour lists are sorted.
    const size_t before = child.size();
    std::vector<int> endsAt;
    for (uint64_t code : skip) {
      int node = 0;
      for (int i = 0; i <= length; ++i) {
        const int c = CellOfCode(code, i);
        const int32_t ch = child[static_cast<size_t>(node)][static_cast<size_t>(c)];
        node = ch >= 0 ? ch : addChild(node, c);
      }
      endsAt.push_back(node);
    }
    if (child.size() > maxStates + 1) {
      // Too many states: the ways of this length are left out, whole.
      child.resize(before);
      ends.resize(before);
      cellOf.resize(before);
      for (auto& ch : child)
        for (int32_t& c : ch)
          if (c >= static_cast<int32_t>(before)) c = -1;
      break;
    }
    for (int node : endsAt) ends[static_cast<size_t>(node)] = 1;
    a.skipped_ += skip.size();
    a.slides_ = length;
    layer.swap(next);
  }

  // Failure links breadth-first; a state is to skip when it or a suffix of it ends a way.
  const size_t nodes = child.size();
  std::vector<int32_t> fail(nodes, 0);
  std::vector<int32_t> order;
  order.reserve(nodes);
  for (int c = 0; c < n; ++c) order.push_back(child[0][static_cast<size_t>(c)]);
  for (size_t i = 0; i < order.size(); ++i) {
    const int32_t s = order[i];
    for (int c = 0; c < n; ++c) {
      const int32_t t = child[static_cast<size_t>(s)][static_cast<size_t>(c)];
      if (t >= 0) {
        fail[static_cast<size_t>(t)] = child[static_cast<size_t>(fail[static_cast<size_t>(s)])][static_cast<size_t>(c)];
        ends[static_cast<size_t>(t)] = ends[static_cast<size_t>(t)] | ends[static_cast<size_t>(fail[static_cast<size_t>(t)])];
        order.push_back(t);
      } else {
        child[static_cast<size_t>(s)][static_cast<size_t>(c)] =
            child[static_cast<size_t>(fail[static_cast<size_t>(s)])][static_cast<size_t>(c)];
      }
    }
  }
  // States are the nodes but the root, numbered from 0; moves go by neighbour index.
  a.start_.resize(static_cast<size_t>(n));
  for (int c = 0; c < n; ++c) a.start_[static_cast<size_t>(c)] = static_cast<uint16_t>(child[0][static_cast<size_t>(c)] - 1);
  a.next_.assign((nodes - 1) * kMaxDegree, kSkip);
  for (size_t s = 1; s < nodes; ++s) {
    const auto& nbs = graph.neighbours[cellOf[s]];
    for (size_t i = 0; i < nbs.size() && i < static_cast<size_t>(kMaxDegree); ++i) {
      const int32_t t = child[s][static_cast<size_t>(nbs[i])];
      a.next_[(s - 1) * kMaxDegree + i] = ends[static_cast<size_t>(t)] ? kSkip : static_cast<uint16_t>(t - 1);
    }
  }
  return a;
}

}  // namespace boardlogic
