// The least slides that solve a board of up to 16 free cells, by iterative-deepening A* over its pattern databases, run in slices within a node budget.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "board/logic/SearchTables.h"

namespace boardlogic {

// Each round searches depth-first every way whose slides so far plus the tables' bound stay
// within the round's limit; the bound never overestimates, so the first way that solves is a
// shortest one, and a round that finds none proves every solution longer than its limit. Ways
// the automaton of the tables marks are skipped (SlideAutomaton.h). The search holds its way on
// a stack of its own, so it can stop after any slice of work and go on from there; the same
// board gives the same answer however it is sliced.
class OptimalSearch {
 public:
  enum class Outcome {
    Running,      // not finished: call Run again
    Solved,       // Slides() and Taps() hold a shortest solution
    Unsolvable,   // no arrangement sliding reaches from here is solved, or `at` is malformed
    OutOfBudget,  // the node budget ran out first: nothing is proven beyond LowerBound()
  };

  // `tables` must be ready; `at` as for the slide solver (SlideSolver.h), the tables' board.
  // `memoryBits`: the search remembers up to 2^memoryBits arrangements of its round (eight
  // bytes each) so as not to search below one twice; 0 for none.
  //
  // With `weight` above 1 the rounds count slides plus `weight` times the bound: the first
  // solution then comes much sooner and is at most `weight` times too long, proven nothing. Such
  // a search also runs on tables that only guide (SearchTables::Exact false).
  OptimalSearch(std::shared_ptr<const SearchTables> tables, std::span<const int> at, int64_t nodeBudget,
                int memoryBits = kDefaultMemoryBits, int weight = 1);

  // Expands up to `work` arrangements; the outcome so far.
  Outcome Run(int64_t work);
  Outcome Result() const { return outcome_; }

  std::optional<int> Slides() const { return outcome_ == Outcome::Solved ? std::optional<int>(static_cast<int>(taps_.size())) : std::nullopt; }
  // The tiles to tap one after another (tile numbers as in `at`); empty when already solved.
  const std::vector<int>& Taps() const { return taps_; }
  // No solution is shorter than this: the limit of the round under way (the tables' bound at
  // first; only the bound with a weight above 1). -1 for a malformed or unsolvable arrangement.
  int LowerBound() const { return weight_ == 1 ? bound_ : rootBound_; }
  int64_t Nodes() const { return nodes_; }

  static constexpr int kMaxSplits = 4;
  // Four megabytes: half a million arrangements.
  static constexpr int kDefaultMemoryBits = 19;
  size_t Bytes() const { return seen_.capacity() * sizeof(uint64_t); }

 private:
  struct Frame {
    uint8_t empty;    // the empty cell here
    uint8_t next;     // the neighbour to try next
    uint8_t tile;     // the value slid to get here (from `empty` into the parent's empty cell)
    uint16_t state;   // the automaton's; without one, the cell the empty cell came from
    int8_t before[kMaxSplits];  // the slid tile's group values in each split before the slide
  };
  void StartRound();
  void Undo(const Frame& f, const Frame& parent);
  friend struct SearchLoop;

  std::shared_ptr<const SearchTables> tables_;
  int n_ = 0;
  int splits_ = 0;
  int64_t budget_ = 0;
  int64_t nodes_ = 0;
  Outcome outcome_ = Outcome::Running;
  int bound_ = -1;
  int rootBound_ = -1;
  int nextBound_ = 0;
  int weight_ = 1;
  bool automaton_ = true;
  std::vector<uint8_t> start_;   // values by cell at the root
  std::vector<uint8_t> values_;  // by cell
  std::vector<uint8_t> cellOf_;  // by value
  std::vector<int> h_;           // by group
  std::vector<int> rootH_;
  int sums_[kMaxSplits] = {};
  std::vector<Frame> stack_;
  std::vector<int> taps_;
  // Arrangements met this round: 40 bits of the hash to tell them apart, the round's limit and
  // the slides at which it was met, by the hash's low bits.
  std::vector<uint64_t> seen_;
  uint64_t seenMask_ = 0;
  std::vector<uint64_t> keys_;  // by value and cell, xored into the hash
  uint64_t hash_ = 0;
  uint64_t rootHash_ = 0;
};

}  // namespace boardlogic
