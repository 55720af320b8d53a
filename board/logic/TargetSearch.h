// A short, not proven shortest, way to solve a board of any size, by beam searches of growing width within a node budget: the target of a board the exact search cannot prove.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "board/logic/OptimalSearch.h"
#include "board/logic/SearchTables.h"
#include "board/logic/SlideGraph.h"
#include "platform/Vec3.h"

namespace boardlogic {

// The first solution is StepwiseSolution's (one cell set at a time), or where that finds none a
// depth-first search with the estimate weighed four times (OptimalSearch.h); either is long.
// Then a beam search keeps, slide after slide, only the `width` arrangements nearest to solved by
// its estimate, never one it has kept before; the first slide count at which one is solved is
// its solution. A wider beam usually finds a shorter one, so beams of doubling width run until
// the budget is spent, and the shortest solution any found is kept. The estimate is the
// tables' bound where the board has tables (SearchTables.h), else each tile's own distance home
// summed. Nothing here proves a solution shortest: it is a target to beat, not a par.
class TargetSearch {
 public:
  struct Limits {
    int64_t nodeBudget = 2'000'000;  // arrangements looked at, over all beams
    int firstWidth = 256;
    int maxWidth = 16384;
    int maxSlides = 1000;
    // The beam remembers up to 2^keptBits arrangements (four bytes each) so as not to keep one
    // twice; a beam that has kept more forgets the oldest by chance.
    int keptBits = 20;
  };

  // Same input as the slide solver (SlideSolver.h). `tables` may be null; when given they must
  // be ready and of this board.
  TargetSearch(std::span<const Vec3> cells, std::span<const int> at, std::shared_ptr<const SearchTables> tables,
               Limits limits);

  // Looks at up to about `work` arrangements; true once the budget is spent or no wider beam
  // can do better (a beam found a solution as short as the lower bound).
  bool Run(int64_t work);
  bool Done() const { return done_; }

  // The shortest solution found so far (the tiles to tap one after another), or nullopt when
  // none has been found yet or `at` is malformed. Empty for a solved board.
  const std::optional<std::vector<int>>& Best() const { return best_; }
  // The estimate of the first arrangement: no solution is shorter. -1 when malformed.
  int LowerBound() const { return lowerBound_; }
  int64_t Nodes() const { return nodes_; }
  size_t Bytes() const;

 private:
  struct Node {
    uint16_t parent;  // in the slide before
    uint8_t tile;     // slid to get here
  };
  void StartBeam();
  bool Step();  // one slide of the current beam; false when the beam has ended
  int Estimate(const uint8_t* values, const uint8_t* cellOf, int8_t* groups) const;

  SlideGraph graph_;
  std::shared_ptr<const SearchTables> tables_;
  Limits limits_;
  int n_ = 0;
  int groupCount_ = 0;
  std::vector<std::vector<int>> splitGroups_;  // by split, its groups
  std::vector<uint8_t> start_;  // values by cell
  int lowerBound_ = -1;
  int64_t nodes_ = 0;
  bool done_ = false;
  std::optional<std::vector<int>> best_;

  // The beam under way: its width, the kept arrangements of its last slide (values, the
  // group values after them), every slide's way back, and the hashes it has kept.
  int width_ = 0;
  int slides_ = 0;
  std::vector<uint8_t> layer_;     // width x n values
  std::vector<int8_t> layerGroups_;  // width x groups
  std::vector<uint64_t> layerHash_;
  std::vector<std::vector<Node>> way_;
  std::vector<uint32_t> kept_;  // by the hash's low bits, its high bits (0: nothing kept)
  size_t keptCount_ = 0;
  std::vector<uint64_t> keys_;  // by value and cell
  std::unique_ptr<OptimalSearch> cruder_;  // the weighted search for a first solution
};

}  // namespace boardlogic
