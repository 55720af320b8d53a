// Which short runs of slides a shortest-solution search may skip because another run of no more slides does the same, as an automaton over the empty cell's way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/logic/SlideGraph.h"

namespace boardlogic {

// A run of slides is the way of the empty cell, and what it does to the board depends on that
// way alone. On the hexagonal lattice many short ways do the same: round a triangle of cells
// one way or the other, or any of the longer loops the triangles make. A depth-first search
// walks every one of them, and the sizes multiply over a long solution. Among the ways with one
// effect only the first in shortlex order (fewer slides first, then by cells) is kept; a way
// any part of which is not such a first can be replaced by a way no longer, so skipping every
// way that contains one loses no shortest solution: the shortlex-first shortest solution
// contains none. The automaton reads the empty cell's cells one by one and says when the way
// so far ends in a way to skip.
class SlideAutomaton {
 public:
  static constexpr uint16_t kSkip = 0xFFFF;

  // Ways of up to `maxSlides` slides are compared, fewer where the automaton would pass
  // `maxStates` states; boards of up to 16 cells.
  static SlideAutomaton Of(const SlideGraph& graph, int maxSlides, size_t maxStates);

  // The state before any slide, with the empty cell on `cell`.
  uint16_t Start(int cell) const { return start_[static_cast<size_t>(cell)]; }
  // The state after the empty cell moves to the `i`-th neighbour (SlideGraph order) of the cell
  // it is on; kSkip when the way now ends in one to skip.
  uint16_t Next(uint16_t state, int i) const { return next_[static_cast<size_t>(state) * kMaxDegree + static_cast<size_t>(i)]; }

  int Slides() const { return slides_; }  // the longest ways compared
  size_t States() const { return start_.empty() ? 0 : next_.size() / kMaxDegree; }
  size_t SkippedWays() const { return skipped_; }
  size_t Bytes() const { return next_.capacity() * sizeof(uint16_t) + start_.capacity() * sizeof(uint16_t); }

  static constexpr int kMaxDegree = 6;

 private:
  std::vector<uint16_t> start_;
  std::vector<uint16_t> next_;
  int slides_ = 0;
  size_t skipped_ = 0;
};

}  // namespace boardlogic
