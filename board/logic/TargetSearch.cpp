// Beam searches of doubling width: each slide expands every kept arrangement, keeps the best few by estimate, and remembers the way back.
#include "board/logic/TargetSearch.h"

#include <algorithm>

#include "board/logic/StepwiseSolution.h"

namespace boardlogic {
namespace {

constexpr int kWidestBeam = 8192;  // a way back is a 16-bit index
constexpr int kCruderWeight = 4;

// Advances the state `x` on each call, so the constructor's fixed seed gives the same sequence of
// keys in every run.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Only the row it came from and the cell that gives up its tile are stored. Step builds the full
// arrangement later, for the few candidates that get into the next layer.
struct Candidate {
  int h;
  uint64_t hash;
  uint32_t parent;
  uint8_t from;  // the cell the slid tile leaves, where the empty cell goes
};

}  // namespace

TargetSearch::TargetSearch(std::span<const Vec3> cells, std::span<const int> at, std::shared_ptr<const SearchTables> tables,
                           Limits limits)
    : limits_(limits) {
  // Clamped before `firstWidth`, which is bounded by the result. With the default limits the beams
  // run at 256, 512, 1024, 2048, 4096 and 8192.
  limits_.maxWidth = std::min(limits_.maxWidth, kWidestBeam);
  limits_.keptBits = std::clamp(limits_.keptBits, 10, 24);
  limits_.firstWidth = std::clamp(limits_.firstWidth, 1, limits_.maxWidth);
  auto graph = SlideGraph::Of(cells);
  // Set ahead of the early returns, so that input which cannot be searched leaves a finished
  // search: Run then does no work. It is cleared only once the keys and the first width are in
  // place.
  done_ = true;
  if (!graph) return;
  graph_ = std::move(*graph);
  n_ = graph_.n;
  // Cells and values are held in single bytes from here on.
  if (n_ > 255) return;
  auto values = graph_.Values(at);
  if (!values) return;
  start_.assign(values->begin(), values->end());
  // Tables whose neighbour lists differ from this board's are ignored, and the estimate falls back
  // to summed distances.
  if (tables && tables->Ready() && tables->Graph().neighbours == graph_.neighbours) tables_ = std::move(tables);
  groupCount_ = tables_ ? tables_->GroupCount() : 0;
  if (tables_) {
    // Groups are numbered across all splits. One belongs to split `s` if that split assigns the
    // group's first tile back to it.
    splitGroups_.resize(static_cast<size_t>(tables_->Splits()));
    for (int g = 0; g < groupCount_; ++g)
      for (int s = 0; s < tables_->Splits(); ++s)
        if (tables_->GroupOf(s, tables_->Group(g).Tiles().front()) == g) splitGroups_[static_cast<size_t>(s)].push_back(g);
  }
  std::vector<uint8_t> cellOf(static_cast<size_t>(n_));
  for (int c = 0; c < n_; ++c) cellOf[start_[static_cast<size_t>(c)]] = static_cast<uint8_t>(c);
  std::vector<int8_t> groups(static_cast<size_t>(groupCount_));
  lowerBound_ = Estimate(start_.data(), cellOf.data(), groups.data());
  if (lowerBound_ < 0) return;  // some tile can never get home
  if (lowerBound_ == 0) {
    // An empty list, not nullopt: already solved, with nothing to tap.
    best_ = std::vector<int>{};
    return;
  }
  // A solution that is always there, if long: the beams only have to beat it.
  best_ = StepwiseSolution(cells, at);
  uint64_t seed = 0x7A26E7u;
  keys_.resize(static_cast<size_t>(n_) * static_cast<size_t>(n_));
  for (uint64_t& k : keys_) k = SplitMix(seed);
  width_ = limits_.firstWidth;
  done_ = false;
  // Without a first solution the beams would have nothing to stop them; a depth-first search
  // that weighs the estimate heavily finds a long one quickly on most boards.
  if (!best_ && tables_) cruder_ = std::make_unique<OptimalSearch>(tables_, at, limits_.nodeBudget / 4, 16, kCruderWeight);
  else StartBeam();
}

// `groups` receives each group's value only when there are tables. Step carries those values
// forward from slide to slide, so StartBeam has to fill them for the first row. A negative value
// in any group makes the whole estimate -1.
int TargetSearch::Estimate(const uint8_t* values, const uint8_t* cellOf, int8_t* groups) const {
  if (!tables_) {
    std::vector<int> v(values, values + n_);
    return graph_.HomeDistance(v);
  }
  for (int g = 0; g < groupCount_; ++g) {
    const int value = tables_->Group(g).Value(cellOf);
    if (value < 0) return -1;
    groups[g] = static_cast<int8_t>(value);
  }
  return tables_->Bound(cellOf);
}

// Puts the beam back to the single starting row and forgets what earlier beams kept, so a wider
// beam may pass through the same arrangements. `best_`, `nodes_` and `width_` carry over.
void TargetSearch::StartBeam() {
  slides_ = 0;
  layer_ = start_;
  layerGroups_.assign(static_cast<size_t>(groupCount_), 0);
  if (tables_) {
    std::vector<uint8_t> cellOf(static_cast<size_t>(n_));
    for (int c = 0; c < n_; ++c) cellOf[start_[static_cast<size_t>(c)]] = static_cast<uint8_t>(c);
    Estimate(start_.data(), cellOf.data(), layerGroups_.data());
  }
  uint64_t hash = 0;
  // The hash is the xor of one key per value and cell, which lets Step update it for a slide
  // without going through the whole row.
  for (int c = 0; c < n_; ++c) hash ^= keys_[static_cast<size_t>(start_[static_cast<size_t>(c)]) * static_cast<size_t>(n_) + static_cast<size_t>(c)];
  layerHash_.assign(1, hash);
  way_.clear();
  kept_.assign(size_t{1} << limits_.keptBits, 0);
  keptCount_ = 0;
  // The low bits choose the slot and the upper 32 bits are the check. The forced 1 keeps a check
  // from equalling 0, which marks a free slot. Entering the start stops the beam from sliding
  // straight back to it.
  kept_[hash & ((size_t{1} << limits_.keptBits) - 1)] = static_cast<uint32_t>(hash >> 32) | 1;
}

// Expands every row of the layer, sorts the results and rebuilds the best `width_` of them as the
// next layer. A layer is always expanded whole, so the node count can pass Run's limit by up to
// one layer.
bool TargetSearch::Step() {
  const size_t n = static_cast<size_t>(n_);
  const size_t count = layerHash_.size();
  const uint8_t emptyValue = static_cast<uint8_t>(n_ - 1);
  const size_t mask = (size_t{1} << limits_.keptBits) - 1;
  std::vector<Candidate> candidates;
  std::vector<uint8_t> cellOf(n);
  std::vector<int8_t> groups(static_cast<size_t>(groupCount_));
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* row = &layer_[i * n];
    int empty = 0;
    for (size_t c = 0; c < n; ++c) {
      cellOf[row[c]] = static_cast<uint8_t>(c);
      if (row[c] == emptyValue) empty = static_cast<int>(c);
    }
    const int8_t* before = tables_ ? &layerGroups_[i * static_cast<size_t>(groupCount_)] : nullptr;
    int homeDistance = 0;
    if (!tables_)
      for (size_t c = 0; c < n; ++c)
        if (row[c] != emptyValue) homeDistance += graph_.distance[row[c]][c];
    for (int from : graph_.neighbours[static_cast<size_t>(empty)]) {
      const uint8_t tile = row[from];
      // If tile 3 slides from cell 5 into empty cell 2, the keys for 3 at 5 and empty at 2 drop
      // out, and those for 3 at 2 and empty at 5 come in. Xor does both alike.
      const uint64_t hash = layerHash_[i] ^ keys_[tile * n + static_cast<size_t>(from)] ^ keys_[tile * n + static_cast<size_t>(empty)] ^
                            keys_[emptyValue * n + static_cast<size_t>(from)] ^ keys_[emptyValue * n + static_cast<size_t>(empty)];
      ++nodes_;
      const uint32_t check = static_cast<uint32_t>(hash >> 32) | 1;
      if (kept_[hash & mask] == check) continue;
      int h = 0;
      if (tables_) {
        // `cellOf` is shared by all slides of this row, so the slide is entered here and undone
        // after the estimate.
        cellOf[tile] = static_cast<uint8_t>(empty);
        cellOf[emptyValue] = static_cast<uint8_t>(from);
        std::copy(before, before + groupCount_, groups.begin());
        // In each split only the group holding the slid tile is updated; the others keep the row's
        // values.
        for (int s = 0; s < tables_->Splits(); ++s) {
          const int g = tables_->GroupOf(s, tile);
          groups[static_cast<size_t>(g)] = static_cast<int8_t>(
              PatternDatabase::Next(groups[static_cast<size_t>(g)], tables_->Group(g).Code(cellOf.data())));
        }
        // Groups add up within a split, and the largest split counts: sums of 14 and 17 give 17.
        h = 0;
        for (const std::vector<int>& split : splitGroups_) {
          int sum = 0;
          for (int g : split) sum += groups[static_cast<size_t>(g)];
          h = std::max(h, sum);
        }
        cellOf[tile] = static_cast<uint8_t>(from);
        cellOf[emptyValue] = static_cast<uint8_t>(empty);
      } else {
        // Only one tile moved, so its old distance is exchanged for its new one: with a sum of 20,
        // a tile going from 3 away to 2 away gives 19.
        h = homeDistance - graph_.distance[tile][static_cast<size_t>(from)] + graph_.distance[tile][static_cast<size_t>(empty)];
      }
      candidates.push_back({h, hash, static_cast<uint32_t>(i), static_cast<uint8_t>(from)});
    }
  }
  if (candidates.empty()) return false;
  // The same order in every build: estimate, then hash, then the way here.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.h != b.h) return a.h < b.h;
    if (a.hash != b.hash) return a.hash < b.hash;
    if (a.parent != b.parent) return a.parent < b.parent;
    return a.from < b.from;
  });
  std::vector<uint8_t> nextLayer;
  std::vector<int8_t> nextGroups;
  std::vector<uint64_t> nextHash;
  std::vector<Node> way;
  for (size_t k = 0; k < candidates.size() && nextHash.size() < static_cast<size_t>(width_); ++k) {
    const Candidate& c = candidates[k];
    // Equal estimate and hash sort side by side, so an arrangement reached from two rows takes up
    // one place in the beam.
    if (k > 0 && candidates[k - 1].hash == c.hash) continue;
    const uint8_t* row = &layer_[c.parent * n];
    size_t at = nextLayer.size();
    nextLayer.insert(nextLayer.end(), row, row + n);
    int empty = 0;
    while (row[empty] != emptyValue) ++empty;
    const uint8_t tile = row[c.from];
    nextLayer[at + static_cast<size_t>(empty)] = tile;
    nextLayer[at + c.from] = emptyValue;
    if (tables_) {
      // The candidate carried only its total, so the group values are worked out again from the
      // parent's.
      const int8_t* before = &layerGroups_[c.parent * static_cast<size_t>(groupCount_)];
      size_t g0 = nextGroups.size();
      nextGroups.insert(nextGroups.end(), before, before + groupCount_);
      for (size_t cc = 0; cc < n; ++cc) cellOf[nextLayer[at + cc]] = static_cast<uint8_t>(cc);
      for (int s = 0; s < tables_->Splits(); ++s) {
        const int g = tables_->GroupOf(s, tile);
        nextGroups[g0 + static_cast<size_t>(g)] = static_cast<int8_t>(
            PatternDatabase::Next(before[g], tables_->Group(g).Code(cellOf.data())));
      }
    }
    nextHash.push_back(c.hash);
    way.push_back({static_cast<uint16_t>(c.parent), tile});
    // There is no probing: a later hash simply replaces whatever its slot held. After 7/10 as many
    // writes as slots, recording stops; with 10 bits that is 717 writes for 1024 slots.
    // Arrangements kept after that can be kept again.
    if (keptCount_ * 10 < (mask + 1) * 7) {
      kept_[c.hash & mask] = static_cast<uint32_t>(c.hash >> 32) | 1;
      ++keptCount_;
    }
    if (c.h == 0) {
      // Solved: every tile home. The way back gives the taps.
      way_.push_back(std::move(way));
      std::vector<int> taps;
      // Each entry's `parent` is an index into the slide before, so the walk runs from the last
      // slide to the first and collects the taps in reverse.
      uint32_t index = static_cast<uint32_t>(way_.back().size() - 1);
      for (size_t d = way_.size(); d-- > 0;) {
        taps.push_back(way_[d][index].tile);
        index = way_[d][index].parent;
      }
      std::reverse(taps.begin(), taps.end());
      if (!best_ || taps.size() < best_->size()) best_ = std::move(taps);
      return false;
    }
  }
  // Row, group values, hash and way entry share one index, so all four must be filled and replaced
  // together.
  layer_.swap(nextLayer);
  layerGroups_.swap(nextGroups);
  layerHash_.swap(nextHash);
  way_.push_back(std::move(way));
  // The next slide could give a solution of `slides_ + 1` taps at the earliest. With a best of 40,
  // the beam stops after 39 slides, since the 40th could only tie.
  ++slides_;
  // A beam that cannot beat the best found any more ends.
  if (best_ && slides_ + 1 >= static_cast<int>(best_->size())) return false;
  return slides_ < limits_.maxSlides;
}

bool TargetSearch::Run(int64_t work) {
  const int64_t until = nodes_ + work;
  if (cruder_ && !done_) {
    const int64_t before = cruder_->Nodes();
    const OptimalSearch::Outcome o = cruder_->Run(work);
    // The added 1 makes the count grow on every call, even if the weighted search looked at
    // nothing new.
    nodes_ += cruder_->Nodes() - before + 1;
    // The weighted search keeps its place, and the next call goes on with it. The first beam
    // starts only when it has ended, with or without a solution.
    if (o == OptimalSearch::Outcome::Running) return false;
    if (o == OptimalSearch::Outcome::Solved) best_ = cruder_->Taps();
    cruder_.reset();
    StartBeam();
  }
  while (!done_ && nodes_ < until) {
    if (nodes_ >= limits_.nodeBudget) {
      done_ = true;
      break;
    }
    if (Step()) continue;
    // The beam has ended: a wider one next, unless the best is as short as it can be.
    if ((best_ && static_cast<int>(best_->size()) <= lowerBound_) || width_ >= limits_.maxWidth) {
      done_ = true;
      break;
    }
    width_ = std::min(width_ * 2, limits_.maxWidth);
    StartBeam();
  }
  if (done_) {
    // Swapping with an empty vector gives the memory back, which clear() would not. The best
    // solution, the lower bound and the node count stay readable.
    std::vector<uint8_t>().swap(layer_);
    std::vector<int8_t>().swap(layerGroups_);
    std::vector<uint64_t>().swap(layerHash_);
    std::vector<std::vector<Node>>().swap(way_);
    std::vector<uint32_t>().swap(kept_);
  }
  return done_;
}

// Counts reserved capacity of the beam's own buffers; the tables, the keys and the weighted search
// are left out.
size_t TargetSearch::Bytes() const {
  size_t b = layer_.capacity() + layerGroups_.capacity() + layerHash_.capacity() * 8 + kept_.capacity() * 4;
  for (const auto& w : way_) b += w.capacity() * sizeof(Node);
  return b;
}

}  // namespace boardlogic
