// The search's rounds on an explicit stack: slide, read the slid tile's groups' new values, go deeper or step back.
#include "board/logic/OptimalSearch.h"

#include <algorithm>
#include <limits>

namespace boardlogic {
namespace {
constexpr int kNoBound = std::numeric_limits<int>::max();
// An arrangement this close to the round's limit (slides so far and its bound) has a small
// subtree below it: not worth remembering.
constexpr int kRememberSlack = 2;

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

OptimalSearch::OptimalSearch(std::shared_ptr<const SearchTables> tables, std::span<const int> at, int64_t nodeBudget,
                             int memoryBits, int weight)
    : tables_(std::move(tables)), budget_(nodeBudget), weight_(std::max(weight, 1)) {
  const SlideGraph& g = tables_->Graph();
  n_ = g.n;
  splits_ = std::min(tables_->Splits(), kMaxSplits);
  auto values = g.Values(at);
  automaton_ = tables_->Automaton().States() > 0;
  if (!values || !tables_->Ready() || (weight_ == 1 && !tables_->Exact())) {
    outcome_ = Outcome::Unsolvable;
    return;
  }
  start_.assign(values->begin(), values->end());
  cellOf_.assign(static_cast<size_t>(n_), 0);
  for (int c = 0; c < n_; ++c) cellOf_[start_[static_cast<size_t>(c)]] = static_cast<uint8_t>(c);
  rootH_.assign(static_cast<size_t>(tables_->GroupCount()), 0);
  for (int grp = 0; grp < tables_->GroupCount(); ++grp) {
    rootH_[static_cast<size_t>(grp)] = tables_->Group(grp).Value(cellOf_.data());
    if (rootH_[static_cast<size_t>(grp)] < 0) {
      outcome_ = Outcome::Unsolvable;
      return;
    }
  }
  rootBound_ = tables_->Bound(cellOf_.data());
  bound_ = weight_ * rootBound_;
  if (bound_ == 0) {
    outcome_ = Outcome::Solved;
    return;
  }
  uint64_t seed = 0x5EA7C4u;
  keys_.resize(static_cast<size_t>(n_) * static_cast<size_t>(n_));
  for (uint64_t& k : keys_) k = SplitMix(seed);
  for (int c = 0; c < n_; ++c) rootHash_ ^= keys_[static_cast<size_t>(start_[static_cast<size_t>(c)]) * static_cast<size_t>(n_) + static_cast<size_t>(c)];
  if (memoryBits > 0) {
    seen_.assign(size_t{1} << memoryBits, 0);
    seenMask_ = (uint64_t{1} << memoryBits) - 1;
  }
  StartRound();
}

void OptimalSearch::StartRound() {
  values_ = start_;
  for (int c = 0; c < n_; ++c) cellOf_[values_[static_cast<size_t>(c)]] = static_cast<uint8_t>(c);
  h_ = rootH_;
  for (int s = 0; s < splits_; ++s) {
    int sum = 0;
    for (int grp = 0; grp < tables_->GroupCount(); ++grp) {
      bool in = false;
      for (int t = 0; t < n_ - 1 && !in; ++t) in = tables_->GroupOf(s, t) == grp;
      if (in) sum += h_[static_cast<size_t>(grp)];
    }
    sums_[s] = sum;
  }
  stack_.clear();
  hash_ = rootHash_;
  const uint8_t empty = cellOf_[static_cast<size_t>(n_ - 1)];
  stack_.push_back(Frame{empty, 0, 0, automaton_ ? tables_->Automaton().Start(empty) : uint16_t{0xFFFF}, {}});
  nextBound_ = kNoBound;
}

void OptimalSearch::Undo(const Frame& f, const Frame& parent) {
  const size_t n = static_cast<size_t>(n_);
  hash_ ^= keys_[f.tile * n + f.empty] ^ keys_[f.tile * n + parent.empty] ^ keys_[(n - 1) * n + f.empty] ^
           keys_[(n - 1) * n + parent.empty];
  values_[f.empty] = f.tile;
  values_[parent.empty] = static_cast<uint8_t>(n_ - 1);
  cellOf_[f.tile] = f.empty;
  cellOf_[static_cast<size_t>(n_ - 1)] = parent.empty;
  for (int s = 0; s < splits_; ++s) {
    const int grp = tables_->GroupOf(s, f.tile);
    sums_[s] += f.before[s] - h_[static_cast<size_t>(grp)];
    h_[static_cast<size_t>(grp)] = f.before[s];
  }
}

struct SearchLoop {
  TESSARO_POPCOUNT_CLONES static OptimalSearch::Outcome Run(OptimalSearch& o, int64_t work) {
    using Outcome = OptimalSearch::Outcome;
    const SearchTables& t = *o.tables_;
    const SlideGraph& g = t.Graph();
    const SlideAutomaton& automaton = t.Automaton();
    const uint8_t emptyValue = static_cast<uint8_t>(o.n_ - 1);
    const size_t n = static_cast<size_t>(o.n_);
    // The arrangement is written a byte at a time, and byte writes may alias anything: with
    // the search's arrays reached through its members, every write would make the compiler
    // read the members again.
    uint8_t* const values = o.values_.data();
    uint8_t* const cellOf = o.cellOf_.data();
    int* const groupValue = o.h_.data();
    const uint64_t* const keys = o.keys_.data();
    const int splits = o.splits_;
    const int weight = o.weight_;
    const bool useAutomaton = o.automaton_;
    while (work > 0) {
      OptimalSearch::Frame& f = o.stack_.back();
      const std::vector<int>& around = g.neighbours[f.empty];
      if (f.next >= around.size()) {
        // Every way from here is tried: back to the parent, or on to the next round.
        if (o.stack_.size() == 1) {
          if (o.nextBound_ == kNoBound) return Outcome::Unsolvable;
          o.bound_ = o.nextBound_;
          o.StartRound();
          continue;
        }
        const OptimalSearch::Frame done = f;
        o.stack_.pop_back();
        o.Undo(done, o.stack_.back());
        continue;
      }
      const int i = f.next++;
      const uint8_t here = f.empty;
      const uint8_t from = static_cast<uint8_t>(around[static_cast<size_t>(i)]);
      uint16_t state = here;
      if (useAutomaton) {
        state = automaton.Next(f.state, i);
        if (state == SlideAutomaton::kSkip) continue;
      } else if (from == f.state) {
        continue;  // straight back
      }
      const uint8_t tile = values[from];
      o.hash_ ^= keys[tile * n + from] ^ keys[tile * n + here] ^ keys[(n - 1) * n + from] ^
                 keys[(n - 1) * n + here];
      values[here] = tile;
      values[from] = emptyValue;
      cellOf[tile] = here;
      cellOf[emptyValue] = from;
      OptimalSearch::Frame child{from, 0, tile, state, {}};
      int h = 0;
      for (int s = 0; s < splits; ++s) {
        const int grp = t.GroupOf(s, tile);
        const int before = groupValue[grp];
        const int after = PatternDatabase::Next(before, t.Group(grp).Code(cellOf));
        child.before[s] = static_cast<int8_t>(before);
        groupValue[grp] = after;
        o.sums_[s] += after - before;
        h = std::max(h, o.sums_[s]);
      }
      const int depth = static_cast<int>(o.stack_.size());
      const int total = depth + weight * h;
      if (total > o.bound_) {
        o.nextBound_ = std::min(o.nextBound_, total);
        o.Undo(child, f);
        continue;
      }
      // Met already this round with as many slides or fewer: everything below was searched
      // then. Neighbours are tried in one fixed order, so the earlier way here is the
      // shortlex-smaller one, and a shortest solution through here would go that way too.
      if (!o.seen_.empty() && o.bound_ - total >= kRememberSlack) {
        uint64_t& entry = o.seen_[o.hash_ & o.seenMask_];
        const uint64_t check = o.hash_ >> 24;
        const uint64_t round = static_cast<uint64_t>(o.bound_ & 0xFFF);
        const uint64_t mine = (check << 24) | (round << 12) | static_cast<uint64_t>(depth);
        if (entry >> 24 == check && ((entry >> 12) & 0xFFF) == round && (entry & 0xFFF) <= static_cast<uint64_t>(depth)) {
          o.Undo(child, f);
          continue;
        }
        if (((entry >> 12) & 0xFFF) != round || (entry & 0xFFF) >= static_cast<uint64_t>(depth)) entry = mine;
      }
      --work;
      ++o.nodes_;
      // A bound of 0 counts no tile away from home, which leaves the empty cell home too.
      if (h == 0) {
        o.taps_.clear();
        for (size_t k = 1; k < o.stack_.size(); ++k) o.taps_.push_back(o.stack_[k].tile);
        o.taps_.push_back(tile);
        return Outcome::Solved;
      }
      o.stack_.push_back(child);
      if (o.nodes_ >= o.budget_) return Outcome::OutOfBudget;
    }
    return Outcome::Running;
  }
};

OptimalSearch::Outcome OptimalSearch::Run(int64_t work) {
  if (outcome_ != Outcome::Running) return outcome_;
  outcome_ = SearchLoop::Run(*this, work);
  if (outcome_ == Outcome::Unsolvable) bound_ = rootBound_ = -1;
  return outcome_;
}

}  // namespace boardlogic
