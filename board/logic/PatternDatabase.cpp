// Lays out a group's table by blocks and fills it layer by layer from solved, resumably, with a bit a state for the layer in hand and the next.
#include "board/logic/PatternDatabase.h"

#include <algorithm>
#include <bit>

namespace boardlogic {
namespace {

// Values are kept modulo 3, so codes 0 to 2 are taken and 3 is left over to mark a slot not met
// yet. Its two bits are both set, so filling the table with 0xFF bytes marks every slot at once.
constexpr int kUnreached = 3;

// Counts from 0 by clearing the lowest set bit j times: mask 10110 (cells 1, 2 and 4) with j = 1
// becomes 10100, giving cell 2. The mask must hold more than j cells, or the result is 32, which
// is no cell.
TESSARO_ALWAYS_INLINE int NthCell(uint32_t mask, int j) {
  for (; j > 0; --j) mask &= mask - 1;
  return std::countr_zero(mask);
}

// `grown` holds just the cells added by the last round, so each reached cell has its neighbours
// looked up once, and the loop ends when a round adds nothing. `from` is part of the result even
// if `free` lacks it.
TESSARO_ALWAYS_INLINE uint32_t Flood(const uint32_t* neighbours, int from, uint32_t free) {
  uint32_t reached = 1u << from, grown = reached;
  while (grown) {
    uint32_t next = 0;
    for (uint32_t g = grown; g; g &= g - 1) next |= neighbours[std::countr_zero(g)];
    grown = next & free & ~reached;
    reached |= grown;
  }
  return reached;
}

// Four slots share a byte: slot 6 is in byte 1, bits 4 and 5. The old bits must be cleared first,
// because or-ing a code into an unreached slot (binary 11) would leave it at 3.
TESSARO_ALWAYS_INLINE void SetCode(std::vector<uint8_t>& codes, uint64_t s, uint8_t code) {
  codes[s >> 2] = static_cast<uint8_t>((codes[s >> 2] & ~(3u << ((s & 3) * 2))) | (code << ((s & 3) * 2)));
}

}  // namespace

// The fill's loops, in one place for both copies the popcount clones make.
struct PatternFill {
  // The cells of the tiles of `block` but the last, and the free cells they leave.
  TESSARO_ALWAYS_INLINE static uint32_t Unrank(const PatternDatabase& db, uint64_t block, uint8_t* cells) {
    // Undoes the block ranking of SlotOf, a number in mixed radix whose last digit has the
    // smallest radix and so comes off first. With n = 5 and k = 3, block 6 splits by radix 4 into
    // 2 and 1, so the digits are 1 and 2.
    int digits[PatternDatabase::kMaxTiles];
    for (int i = db.k_ - 2; i >= 0; --i) {
      const uint64_t radix = static_cast<uint64_t>(db.n_ - i);
      digits[i] = static_cast<int>(block % radix);
      block /= radix;
    }
    uint32_t free = db.all_;
    // A digit counts among the cells still free, not all cells, so the tiles must be placed in
    // group order. Digits 1 and 2 on five cells give cell 1, then the third of 0, 2, 3, 4, which
    // is cell 3.
    for (int i = 0; i + 1 < db.k_; ++i) {
      cells[i] = static_cast<uint8_t>(NthCell(free, digits[i]));
      free &= ~(1u << cells[i]);
    }
    return free;
  }

  // A running sum: each block starts where the one before it ends, entry m of its slot starts
  // being its size. Block sizes differ because the number of regions depends on where the tiles
  // stand. The position stays in `block_`, so a later call goes on from there, at one unit of work
  // a block.
  TESSARO_POPCOUNT_CLONES static void LayOut(PatternDatabase& db, int64_t& work) {
    uint8_t cells[PatternDatabase::kMaxTiles];
    const int m = db.n_ - db.k_ + 1;
    for (; db.block_ < db.blocks_ && work > 0; ++db.block_, --work) {
      const uint32_t free = Unrank(db, db.block_, cells);
      db.blockStart_[db.block_ + 1] = db.blockStart_[db.block_] + db.regions_->SlotStarts(free)[m];
    }
  }

  // Every neighbour of the state on `cells` (all k tiles) with the empty cell in `region`: a
  // group tile next to the region slides onto one of its cells, the empty cell taking the
  // tile's old one. `visit(slot, empty)` sees each, with `cells` as the neighbour has them.
  template <class Visit>
  TESSARO_ALWAYS_INLINE static void Neighbours(const PatternDatabase& db, uint8_t* cells, uint32_t region, Visit&& visit) {
    const FreeRegions& regions = *db.regions_;
    for (int i = 0; i < db.k_; ++i) {
      const uint8_t from = cells[i];
      for (uint32_t to = regions.Neighbours(from) & region; to; to &= to - 1) {
        cells[i] = static_cast<uint8_t>(std::countr_zero(to));
        visit(db.SlotOf(cells, from), from);
      }
      // The tile goes back before the next one is tried, so each neighbour differs from the state
      // by a single slide and the caller gets `cells` back unchanged.
      cells[i] = from;
    }
  }

  // True means the layer has no state left, false that the work ran out first. Work is checked
  // between states only, so a state is expanded whole and `work` may end a little below zero.
  TESSARO_POPCOUNT_CLONES static bool Expand(PatternDatabase& db, int64_t& work) {
    const FreeRegions& regions = *db.regions_;
    const int m = db.n_ - db.k_ + 1;
    uint8_t cells[PatternDatabase::kMaxTiles];
    // No block has this number, so the first state is sure to be unranked. Later states of the
    // same block then reuse its free cells and slot starts.
    uint64_t decoded = ~uint64_t{0};
    uint32_t blockFree = 0;
    const uint8_t* starts = nullptr;
    const uint8_t nextCode = static_cast<uint8_t>((db.depth_ + 1) % 3);
    const size_t words = db.frontier_.size();
    while (work > 0) {
      // The next state of the layer at or after the cursor.
      size_t w = static_cast<size_t>(db.cursor_ >> 6);
      if (w >= words) return true;
      // Bits below the cursor belong to states already expanded, perhaps by an earlier call, and
      // are masked off in the first word only.
      uint64_t bits = db.frontier_[w] & (~uint64_t{0} << (db.cursor_ & 63));
      while (!bits && ++w < words) bits = db.frontier_[w];
      if (!bits) return true;
      const uint64_t slot = (static_cast<uint64_t>(w) << 6) + static_cast<uint64_t>(std::countr_zero(bits));
      db.cursor_ = slot + 1;
      while (db.blockStart_[db.block_ + 1] <= slot) ++db.block_;
      if (db.block_ != decoded) {
        blockFree = Unrank(db, db.block_, cells);
        starts = regions.SlotStarts(blockFree);
        decoded = db.block_;
      }
      // Finds the last tile's place as the last start not above `rel`; the rest is the region's
      // number. With starts 0, 1, 3 and end 4, `rel` 2 gives place 1 and region 1, and `rel` 3
      // gives place 2 and region 0.
      const uint32_t rel = static_cast<uint32_t>(slot - db.blockStart_[db.block_]);
      int j = 0;
      while (j + 1 < m && starts[j + 1] <= rel) ++j;
      cells[db.k_ - 1] = static_cast<uint8_t>(NthCell(blockFree, j));
      const uint32_t free = blockFree & ~(1u << cells[db.k_ - 1]);
      const uint32_t region = regions.Cells(free, static_cast<int>(rel - starts[j]));
      Neighbours(db, cells, region, [&](uint64_t s, int empty) __attribute__((always_inline)) {
        --work;
        // Layers are expanded in order of value, so the first time a state is met gives its least
        // value, and later meetings must not change it.
        if (db.CodeAt(s) != kUnreached) return;
        SetCode(db.codes_, s, nextCode);
        if (db.trackMean_) {
          // `cells` already has the slid tile on its new cell here, so this is the neighbour's
          // placement. Its region's size is the number of empty-cell positions that the one state
          // stands for.
          uint32_t used = 0;
          for (int i = 0; i < db.k_; ++i) used |= 1u << cells[i];
          const uint32_t open = db.all_ & ~used;
          const int size = std::popcount(regions.Cells(open, regions.Region(open, empty)));
          db.weightedSum_ += static_cast<double>(db.depth_ + 1) * size;
          db.reachedWeight_ += size;
        }
        // Set on the first meeting only, so `nextCount_` counts distinct states and is zero
        // exactly when the layer found nothing new.
        db.next_[s >> 6] |= uint64_t{1} << (s & 63);
        ++db.nextCount_;
      });
    }
    return false;
  }

  // The cell layout's: a state is in the layer by the slot of its region's lowest cell, and
  // reaching it sets the slots of every cell of the region.
  TESSARO_POPCOUNT_CLONES static bool ExpandCells(PatternDatabase& db, int64_t& work) {
    const uint8_t nextCode = static_cast<uint8_t>((db.depth_ + 1) % 3);
    const size_t words = db.frontier_.size();
    // Every placement leaves the same number of free cells, so a plain division splits a slot into
    // placement and empty cell, with no table of block starts.
    const uint64_t perPlacement = static_cast<uint64_t>(db.n_ - db.k_);
    uint8_t cells[PatternDatabase::kMaxTiles];
    while (work > 0) {
      size_t w = static_cast<size_t>(db.cursor_ >> 6);
      if (w >= words) return true;
      uint64_t bits = db.frontier_[w] & (~uint64_t{0} << (db.cursor_ & 63));
      while (!bits && ++w < words) bits = db.frontier_[w];
      if (!bits) return true;
      const uint64_t slot = (static_cast<uint64_t>(w) << 6) + static_cast<uint64_t>(std::countr_zero(bits));
      db.cursor_ = slot + 1;
      uint64_t rank = slot / perPlacement;
      const int j = static_cast<int>(slot % perPlacement);
      int digits[PatternDatabase::kMaxTiles];
      for (int i = db.k_ - 1; i >= 0; --i) {
        const uint64_t radix = static_cast<uint64_t>(db.n_ - i);
        digits[i] = static_cast<int>(rank % radix);
        rank /= radix;
      }
      uint32_t free = db.all_;
      for (int i = 0; i < db.k_; ++i) {
        cells[i] = static_cast<uint8_t>(NthCell(free, digits[i]));
        free &= ~(1u << cells[i]);
      }
      const uint32_t region = Flood(db.neighbours_.data(), NthCell(free, j), free);
      for (int i = 0; i < db.k_; ++i) {
        const uint8_t from = cells[i];
        for (uint32_t to = db.neighbours_[from] & region; to; to &= to - 1) {
          const int cell = std::countr_zero(to);
          cells[i] = static_cast<uint8_t>(cell);
          --work;
          // The tile's old cell opens and its new one closes. Regions can join or split by this,
          // so the neighbour's region is flooded afresh.
          const uint32_t nextFree = (free | (1u << from)) & ~(1u << cell);
          const uint32_t nextRegion = Flood(db.neighbours_.data(), from, nextFree);
          // The lowest cell stands for the whole region. All slots of a region are set together,
          // so this one code tells whether the state was met, whichever cell the empty cell
          // entered by.
          const uint64_t first = db.CellSlotOf(cells, std::countr_zero(nextRegion));
          if (db.CodeAt(first) == kUnreached) {
            if (db.trackMean_) {
              db.weightedSum_ += static_cast<double>(db.depth_ + 1) * std::popcount(nextRegion);
              db.reachedWeight_ += std::popcount(nextRegion);
            }
            // Free cells in rising order have consecutive slots, so `s` steps over every free cell
            // from the region's lowest while only the region's own are set. With free cells 1, 3,
            // 4, 6 and region 1, 4, the slots at +0 and +2 are written.
            uint64_t s = first;
            for (uint32_t x = nextFree & ((~uint32_t{0}) << std::countr_zero(nextRegion)); x; x &= x - 1, ++s)
              if ((nextRegion >> std::countr_zero(x)) & 1) SetCode(db.codes_, s, nextCode);
            db.next_[first >> 6] |= uint64_t{1} << (first & 63);
            ++db.nextCount_;
          }
        }
        cells[i] = from;
      }
    }
    return false;
  }

  // The table knows remainders only, so the value is found by counting the steps of a shortest way
  // down to solved. It works on a copy of the group's cells and changes nothing in the table.
  TESSARO_POPCOUNT_CLONES static int Walk(const PatternDatabase& db, const uint8_t* cellOf) {
    uint8_t cells[PatternDatabase::kMaxTiles];
    for (int i = 0; i < db.k_; ++i) cells[i] = cellOf[db.tiles_[static_cast<size_t>(i)]];
    int empty = cellOf[db.n_ - 1];
    int code = db.CodeAt(db.SlotOf(cells, empty));
    if (code == kUnreached) return -1;
    int value = 0;
    // Each state but solved has a neighbour one less, whose remainder is code - 1: follow those.
    // Solved is every tile home with the empty cell in the region of its own home.
    for (;;) {
      uint32_t used = 0;
      bool home = true;
      for (int i = 0; i < db.k_; ++i) {
        used |= 1u << cells[i];
        home = home && cells[i] == db.tiles_[static_cast<size_t>(i)];
      }
      const uint32_t free = db.all_ & ~used;
      const uint32_t region = db.regions_ ? db.regions_->Cells(free, db.regions_->Region(free, empty))
                                          : Flood(db.neighbours_.data(), empty, free);
      // Solved has to be told by position: code 0 also stands for values 3, 6 and so on.
      if (home && ((region >> (db.n_ - 1)) & 1)) break;
      const uint32_t* neighbours = db.regions_ ? nullptr : db.neighbours_.data();
      // One less modulo 3: code 0 looks for 2, code 2 for 1. Neighbouring values differ by at most
      // one, so this remainder can only be the smaller value, and an unreached 3 never matches.
      const int want = (code + 2) % 3;
      bool stepped = false;
      for (int i = 0; i < db.k_ && !stepped; ++i) {
        const uint8_t from = cells[i];
        const uint32_t around = neighbours ? neighbours[from] : db.regions_->Neighbours(from);
        for (uint32_t to = around & region; to && !stepped; to &= to - 1) {
          cells[i] = static_cast<uint8_t>(std::countr_zero(to));
          const uint64_t s = db.SlotOf(cells, from);
          if (db.CodeAt(s) == want) {
            // The tile stays on its new cell and the empty cell takes the old one, so the next
            // round starts from this neighbour.
            empty = from;
            stepped = true;
          } else {
            cells[i] = from;
          }
        }
      }
      if (!stepped) return -1;  // a table not full: nothing further can be said
      code = want;
      ++value;
    }
    return value;
  }
};

PatternDatabase::PatternDatabase(std::shared_ptr<const FreeRegions> regions, std::vector<int> tiles)
    : regions_(std::move(regions)), tiles_(std::move(tiles)) {
  n_ = regions_->CellCount();
  k_ = std::min(static_cast<int>(tiles_.size()), kMaxTiles);
  for (int i = 0; i < k_; ++i) tileList_[i] = static_cast<uint8_t>(tiles_[static_cast<size_t>(i)]);
  all_ = regions_->AllCells();
  blocks_ = 1;
  // The last tile is left out, since its place is found within the block. For 16 cells and 5 tiles
  // that is 16 * 15 * 14 * 13 = 43680 blocks.
  for (int i = 0; i + 1 < k_; ++i) blocks_ *= static_cast<uint64_t>(n_ - i);
  blockStart_.assign(blocks_ + 1, 0);
}

PatternDatabase::PatternDatabase(const SlideGraph& graph, std::vector<int> tiles) : tiles_(std::move(tiles)) {
  n_ = graph.n;
  k_ = std::min(static_cast<int>(tiles_.size()), kMaxTiles);
  for (int i = 0; i < k_; ++i) tileList_[i] = static_cast<uint8_t>(tiles_[static_cast<size_t>(i)]);
  // Shifting a 32-bit one by 32 is undefined, so a board of 32 cells gets its full mask
  // separately.
  all_ = n_ >= 32 ? ~uint32_t{0} : (uint32_t{1} << n_) - 1;
  neighbours_.assign(static_cast<size_t>(n_), 0);
  for (int c = 0; c < n_; ++c)
    for (int nb : graph.neighbours[static_cast<size_t>(c)]) neighbours_[static_cast<size_t>(c)] |= uint32_t{1} << nb;
  // `regions_` stays null, which is what selects the cell layout everywhere else. Four tiles on 21
  // cells make 21 * 20 * 19 * 18 placements with 17 free cells each: 2441880 slots, at two bits
  // each.
  uint64_t placements = 1;
  for (int i = 0; i < k_; ++i) placements *= static_cast<uint64_t>(n_ - i);
  slots_ = placements * static_cast<uint64_t>(n_ - k_);
}

void PatternDatabase::StartCells() {
  laidOut_ = true;
  codes_.assign(static_cast<size_t>((slots_ + 3) / 4), 0xFF);
  frontier_.assign(static_cast<size_t>((slots_ + 63) / 64), 0);
  next_.assign(frontier_.size(), 0);
  uint8_t cells[kMaxTiles];
  for (int i = 0; i < k_; ++i) cells[i] = static_cast<uint8_t>(tiles_[static_cast<size_t>(i)]);
  uint32_t free = all_;
  for (int i = 0; i < k_; ++i) free &= ~(1u << cells[i]);
  // With every tile home, the group is solved wherever in this region the empty cell is, so all of
  // the region's slots get value 0.
  const uint32_t region = Flood(neighbours_.data(), n_ - 1, free);
  const uint64_t first = CellSlotOf(cells, std::countr_zero(region));
  uint64_t s = first;
  for (uint32_t x = free & ((~uint32_t{0}) << std::countr_zero(region)); x; x &= x - 1, ++s)
    if ((region >> std::countr_zero(x)) & 1) SetCode(codes_, s, 0);
  // Only the slot of the region's lowest cell enters the layer, as ExpandCells expects; marking
  // the others would expand the same state again.
  frontier_[first >> 6] |= uint64_t{1} << (first & 63);
  // Solved arrangements count towards the mean's weight, but add nothing to the sum because their
  // value is 0.
  reachedWeight_ = std::popcount(region);
}

bool PatternDatabase::Fill(int64_t& work) {
  if (full_) return true;
  if (!regions_) {
    if (!laidOut_) StartCells();
    while (work > 0) {
      // False here means the work ran out within the layer, whose position is kept for the next
      // call. Only a finished layer may go on to NextLayer.
      if (!PatternFill::ExpandCells(*this, work)) return false;
      if (NextLayer()) return true;
    }
    return false;
  }
  if (!laidOut_) {
    PatternFill::LayOut(*this, work);
    if (block_ < blocks_) return false;
    laidOut_ = true;
    // The number of slots is known only once the last block is laid out, so the codes and the
    // layer bits are allocated here and not in the constructor.
    slots_ = blockStart_[blocks_];
    codes_.assign(static_cast<size_t>((slots_ + 3) / 4), 0xFF);
    frontier_.assign(static_cast<size_t>((slots_ + 63) / 64), 0);
    next_.assign(frontier_.size(), 0);
    uint8_t cells[kMaxTiles];
    for (int i = 0; i < k_; ++i) cells[i] = static_cast<uint8_t>(tiles_[static_cast<size_t>(i)]);
    const uint64_t goal = SlotOf(cells, n_ - 1);
    SetCode(codes_, goal, 0);
    uint32_t open = all_;
    for (int i = 0; i < k_; ++i) open &= ~(1u << cells[i]);
    reachedWeight_ = std::popcount(regions_->Cells(open, regions_->Region(open, n_ - 1)));
    frontier_[goal >> 6] |= uint64_t{1} << (goal & 63);
    depth_ = 0;
    cursor_ = 0;
    // The layout left `block_` at the end. Expand only moves it forward to find a slot's block, so
    // it must start again from the first.
    block_ = 0;
  }
  while (work > 0) {
    if (!PatternFill::Expand(*this, work)) return false;
    if (NextLayer()) return true;
  }
  return false;
}

// A layer is done: the one it found is next, or, when it found none, the table is full and
// its working sets go.
bool PatternDatabase::NextLayer() {
  if (nextCount_ == 0) {
    full_ = true;
    // Swapping with an empty vector gives the memory back, where clear would keep the capacity and
    // FillBytes would still count it.
    std::vector<uint64_t>().swap(frontier_);
    std::vector<uint64_t>().swap(next_);
    return true;
  }
  // After the swap `next_` holds the layer just expanded, and it must be cleared, or those states
  // would turn up again in a later layer.
  frontier_.swap(next_);
  std::fill(next_.begin(), next_.end(), 0);
  nextCount_ = 0;
  ++depth_;
  cursor_ = 0;
  block_ = 0;
  return false;
}

int PatternDatabase::Value(const uint8_t* cellOf) const {
  if (!full_) return -1;
  return PatternFill::Walk(*this, cellOf);
}

double PatternDatabase::MeanValue() const {
  // Each arrangement is one placement of the group and one cell of the empty cell, all alike;
  // on a board whose sliding does not reach every arrangement, over those it reaches.
  return full_ && reachedWeight_ > 0 ? weightedSum_ / reachedWeight_ : 0;
}

size_t PatternDatabase::Bytes() const { return blockStart_.capacity() * sizeof(uint32_t) + codes_.capacity(); }

size_t PatternDatabase::FillBytes() const { return (frontier_.capacity() + next_.capacity()) * sizeof(uint64_t); }

}  // namespace boardlogic
