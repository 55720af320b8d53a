// One group of tiles' pattern database: the least slides of the group's own tiles that bring them home, for every placement of them and region of the empty cell.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "board/logic/FreeRegions.h"
#include "board/logic/HardwarePopcount.h"

namespace boardlogic {

// The abstraction: only the group's tiles are told apart; every other free cell is open ground
// that the empty cell crosses at no cost, since those slides move other groups' tiles. A state
// is where the group's tiles stand and which free region the empty cell is in (FreeRegions.h);
// a group tile's slide into the empty cell's region costs one. The least cost from a state to
// the solved one never exceeds the slides of the group's tiles in a real solution, and each
// slide moves the tile of one group only, so the values of disjoint groups add up to a lower
// bound of the whole solution.
//
// A slide changes one group's value by at most one and leaves every other group's as it is, so
// the table holds each value modulo 3 (two bits a state): a search that knows a state's value
// learns its neighbour's from the neighbour's remainder. The first value of a search is read
// by walking down to solved (Value).
class PatternDatabase {
 public:
  // `tiles` are values 0..n-2 (tile t belongs on cell t), at least one; `regions` must have the
  // slot starts for n - tiles + 1 free cells. The table is allocated here and filled by Fill.
  PatternDatabase(std::shared_ptr<const FreeRegions> regions, std::vector<int> tiles);
  // The same for a board too large for a FreeRegions table (up to 32 cells): a slot for every
  // free cell the empty cell may be on, which takes more room, and regions found by flood fill,
  // which takes more time. For small groups, as guides for a search that proves nothing.
  PatternDatabase(const SlideGraph& graph, std::vector<int> tiles);
  static constexpr int kMaxCells = 32;

  // Fills the table breadth-first from solved, spending about `work` steps (a step is one
  // neighbouring state looked at; what is spent is taken off `work`); true once it is full.
  // Resumable: a caller may spread the fill over many calls, with the same table at the end.
  bool Fill(int64_t& work);
  bool Full() const { return full_; }

  // `cellOf[v]` is the cell of value v: tiles 0..n-2, the empty cell n-1.
  // The state's value modulo 3; 3 for a state the fill never reached (none on a fair board).
  // Inline: it is the searches' innermost read.
  TESSARO_ALWAYS_INLINE int Code(const uint8_t* cellOf) const {
    uint8_t cells[kMaxTiles];
    for (int i = 0; i < k_; ++i) cells[i] = cellOf[tileList_[i]];
    return CodeAt(SlotOf(cells, cellOf[n_ - 1]));
  }
  // The state's value itself; -1 when it was not reached. Needs a full table.
  int Value(const uint8_t* cellOf) const;
  // The value next to a state of value `before`, given the neighbour's Code.
  static int Next(int before, int code) {
    // The remainders of before - 1, before and before + 1 are all different.
    static constexpr int kDelta[3] = {0, 1, -1};
    return before + kDelta[(code - before % 3 + 3) % 3];
  }

  // Asked before the fill: it also sums the values over every arrangement of the board it
  // reaches, each of them alike, and MeanValue gives their mean once the table is full (0
  // before).
  void TrackMean() { trackMean_ = true; }
  double MeanValue() const;

  const std::vector<int>& Tiles() const { return tiles_; }
  uint64_t States() const { return slots_; }
  // What the table keeps once full, and what its fill holds on top of that.
  size_t Bytes() const;
  size_t FillBytes() const;

  // The most tiles a group may have: its tiles' placements are ranked in 64 bits.
  static constexpr int kMaxTiles = 8;

  // The slot of the group's tiles on `cells` (in the order of Tiles()) with the empty cell on
  // `empty`: the block of all tiles but the last, the last tile's place in it, the region.
  TESSARO_ALWAYS_INLINE uint64_t SlotOf(const uint8_t* cells, int empty) const {
    if (!regions_) return CellSlotOf(cells, empty);
    uint32_t used = 0;
    uint64_t block = 0;
    for (int i = 0; i + 1 < k_; ++i) {
      const uint32_t c = cells[i];
      block = block * static_cast<uint64_t>(n_ - i) + (c - static_cast<uint32_t>(std::popcount(used & ((1u << c) - 1))));
      used |= 1u << c;
    }
    const uint32_t last = cells[k_ - 1];
    const uint32_t j = last - static_cast<uint32_t>(std::popcount(used & ((1u << last) - 1)));
    const uint32_t blockFree = all_ & ~used;
    return blockStart_[block] + regions_->SlotStarts(blockFree)[j] + regions_->Region(blockFree & ~(1u << last), empty);
  }
  // The other layout: the placement's rank, then the empty cell's place among the free cells.
  TESSARO_ALWAYS_INLINE uint64_t CellSlotOf(const uint8_t* cells, int empty) const {
    uint32_t used = 0;
    uint64_t rank = 0;
    for (int i = 0; i < k_; ++i) {
      const uint32_t c = cells[i];
      rank = rank * static_cast<uint64_t>(n_ - i) + (c - static_cast<uint32_t>(std::popcount(used & ((1u << c) - 1))));
      used |= 1u << c;
    }
    const uint32_t free = all_ & ~used;
    return rank * static_cast<uint64_t>(n_ - k_) + static_cast<uint64_t>(std::popcount(free & ((1u << empty) - 1)));
  }
  TESSARO_ALWAYS_INLINE int CodeAt(uint64_t slot) const { return (codes_[slot >> 2] >> ((slot & 3) * 2)) & 3; }

 private:
  friend struct PatternFill;
  void StartCells();
  bool NextLayer();

  std::shared_ptr<const FreeRegions> regions_;  // null for the cell layout
  std::vector<uint32_t> neighbours_;            // the cell layout's, by cell
  std::vector<int> tiles_;
  uint8_t tileList_[kMaxTiles] = {};  // the same, where the innermost read finds it at once
  int n_ = 0;
  int k_ = 0;
  uint32_t all_ = 0;
  uint64_t blocks_ = 0;
  uint64_t slots_ = 0;
  std::vector<uint32_t> blockStart_;  // by block, its first slot; one more at the end
  std::vector<uint8_t> codes_;        // two bits a slot

  // The fill's position: laying out the blocks, then the layer being expanded and how far in.
  bool laidOut_ = false;
  bool full_ = false;
  int depth_ = 0;
  uint64_t cursor_ = 0;
  uint64_t block_ = 0;
  std::vector<uint64_t> frontier_, next_;  // a bit a slot: the layer and the one after it
  uint64_t nextCount_ = 0;
  bool trackMean_ = false;
  double weightedSum_ = 0;    // values times the arrangements each state stands for
  double reachedWeight_ = 0;  // the arrangements of the states reached
};

}  // namespace boardlogic
