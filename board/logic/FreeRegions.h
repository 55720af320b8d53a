// For every set of cells a board leaves free, which of its connected regions each free cell lies in: one read instead of a flood fill.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "board/logic/SlideGraph.h"

namespace boardlogic {

// A pattern database (PatternDatabase.h) follows only its own tiles; every other cell is free
// for the empty cell to wander through at no cost. What matters of the empty cell is then only
// which connected region of those free cells it is in. Regions are numbered from 0 in the order
// of their lowest cell, so the numbering is the same whoever asks.
class FreeRegions {
 public:
  // Boards of up to this many cells: the table has 2^n entries of nine bytes (590 KB at 16).
  static constexpr int kMaxCells = 16;

  // nullopt for a board of more than kMaxCells cells. `blockSizes` are the numbers of free
  // cells whose SlotStarts a caller will ask for.
  static std::optional<FreeRegions> Of(const SlideGraph& graph, std::span<const int> blockSizes = {});

  // The region of `cell` among the free cells `freeMask` (bit c for cell c); `cell` must be free.
  int Region(uint32_t freeMask, int cell) const {
    return static_cast<int>((packed_[freeMask] >> (4 * cell)) & 0xF);
  }
  int Count(uint32_t freeMask) const { return counts_[freeMask]; }
  // The cells of region `region` among `freeMask`.
  uint32_t Cells(uint32_t freeMask, int region) const;
  // The cells next to cell c.
  uint32_t Neighbours(int cell) const { return neighbours_[static_cast<size_t>(cell)]; }
  // A pattern database lays out its table by blocks: all placements of its tiles but the last
  // one fixed, leaving `freeMask` free, and the last tile on each of those cells in turn. Each
  // placement takes one slot per region its free cells form, so the j-th placement of a block
  // starts SlotStarts(freeMask)[j] slots in; entry [popcount] is the block's size. Only for the
  // sizes asked for when built; nullptr otherwise.
  const uint8_t* SlotStarts(uint32_t freeMask) const {
    const uint32_t at = startsAt_[freeMask];
    return at == kNone ? nullptr : starts_.data() + at;
  }
  int CellCount() const { return n_; }
  uint32_t AllCells() const { return (uint32_t{1} << n_) - 1; }
  size_t Bytes() const {
    return packed_.size() * sizeof(uint64_t) + counts_.size() + startsAt_.size() * sizeof(uint32_t) + starts_.size();
  }

 private:
  int n_ = 0;
  std::vector<uint32_t> neighbours_;
  std::vector<uint64_t> packed_;  // by free mask: four bits a cell, its region (15 where not free)
  std::vector<uint8_t> counts_;   // by free mask: how many regions
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  std::vector<uint32_t> startsAt_;  // by free mask: where its SlotStarts begin, or kNone
  std::vector<uint8_t> starts_;
};

}  // namespace boardlogic
