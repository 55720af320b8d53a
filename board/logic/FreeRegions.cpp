// Labels the regions of every free-cell set of a small board, lowest cell first.
#include "board/logic/FreeRegions.h"

#include <bit>

namespace boardlogic {

// Tabulates all 2^n sets of free cells up front: a flood fill labels each set's regions, then a
// second pass sums the region counts for the wanted set sizes. nullopt for a board of no cells or
// more than kMaxCells.
std::optional<FreeRegions> FreeRegions::Of(const SlideGraph& graph, std::span<const int> blockSizes) {
  if (graph.n < 1 || graph.n > kMaxCells) return std::nullopt;
  FreeRegions r;
  r.n_ = graph.n;
  r.neighbours_.assign(static_cast<size_t>(graph.n), 0);
  for (int c = 0; c < graph.n; ++c)
    for (int nb : graph.neighbours[static_cast<size_t>(c)]) r.neighbours_[static_cast<size_t>(c)] |= uint32_t{1} << nb;
  const size_t masks = size_t{1} << graph.n;
  // Four bits a cell; a cell that is not free keeps 15.
  r.packed_.assign(masks, ~uint64_t{0});
  r.counts_.assign(masks, 0);
  for (size_t m = 0; m < masks; ++m) {
    const uint32_t freeMask = static_cast<uint32_t>(m);
    uint32_t left = freeMask;
    uint64_t packed = ~uint64_t{0};
    int region = 0;
    // Taking the lowest unlabelled cell each time numbers the regions by their lowest cell.
    while (left) {
      // On a row of cells 0-1-2-3 with 1 not free, cell 0 becomes region 0 and cells 2 and 3
      // region 1.
      uint32_t reached = left & (~left + 1), grown = reached;
      while (grown) {
        uint32_t next = 0;
        for (uint32_t g = grown; g; g &= g - 1) next |= r.neighbours_[static_cast<size_t>(std::countr_zero(g))];
        // Dropping cells already reached is what ends the loop.
        grown = next & freeMask & ~reached;
        reached |= grown;
      }
      for (uint32_t x = reached; x; x &= x - 1) {
        const int c = std::countr_zero(x);
        // The nibble still holds 15, so it must be cleared before the label is or-ed in.
        packed &= ~(uint64_t{0xF} << (4 * c));
        packed |= static_cast<uint64_t>(region) << (4 * c);
      }
      left &= ~reached;
      ++region;
    }
    r.packed_[m] = packed;
    r.counts_[m] = static_cast<uint8_t>(region);
  }
  r.startsAt_.assign(masks, kNone);
  for (size_t m = 0; m < masks; ++m) {
    const uint32_t freeMask = static_cast<uint32_t>(m);
    bool wanted = false;
    for (int size : blockSizes) wanted = wanted || std::popcount(freeMask) == size;
    if (!wanted) continue;
    r.startsAt_[m] = static_cast<uint32_t>(r.starts_.size());
    // At most 16 placements of at most 15 regions each: a block fits in a byte.
    int start = 0;
    // Running totals, one per free cell taken away, lowest first: a full row of three leaves 1, 2
    // and 1 regions, stored as 0, 1, 3, 4.
    for (uint32_t x = freeMask; x; x &= x - 1) {
      r.starts_.push_back(static_cast<uint8_t>(start));
      start += r.counts_[freeMask & ~(x & (~x + 1))];
    }
    r.starts_.push_back(static_cast<uint8_t>(start));
  }
  return r;
}

// A region number that no free cell carries gives an empty mask.
uint32_t FreeRegions::Cells(uint32_t freeMask, int region) const {
  uint32_t cells = 0;
  for (uint32_t x = freeMask; x; x &= x - 1) {
    const int c = std::countr_zero(x);
    if (Region(freeMask, c) == region) cells |= uint32_t{1} << c;
  }
  return cells;
}

}  // namespace boardlogic
