// Additive pattern databases of a board too large for a distance table: a lower bound on the slides that solve any arrangement.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "board/logic/SlideGraph.h"
#include "platform/Vec3.h"

namespace boardlogic {

// The tiles are split into groups. For each group a table holds, for every placement of the
// group's tiles and the empty cell, the least slides of the group's own tiles that bring them
// home with the empty cell home too, the other tiles' slides counted free. A slide moves one
// tile of one group, so the groups' numbers add up to a lower bound of the whole solution.
class PatternDatabase {
 public:
  // Groups are as large as keeps each table within about 9 million placements, one byte each.
  // nullopt for a board of fewer than three cells, and when `cancel` is set during the build.
  static std::optional<PatternDatabase> Build(std::span<const Vec3> cells, const std::atomic<bool>* cancel = nullptr);
  // Shared across boards of one shape, the last few kept; nullptr where Build fails (a
  // cancelled build is not kept).
  static std::shared_ptr<const PatternDatabase> Shared(std::span<const Vec3> cells,
                                                       const std::atomic<bool>* cancel = nullptr);

  // The bound for `cellOf[v]`, the cell of value v (tiles 0..n-2, the empty cell n-1).
  int Bound(std::span<const int> cellOf) const;
  const SlideGraph& Graph() const { return graph_; }
  size_t Bytes() const;

 private:
  struct Group {
    std::vector<int> tiles;
    std::vector<uint8_t> cost;  // by placement rank; 255 not reached
  };
  explicit PatternDatabase(SlideGraph graph) : graph_(std::move(graph)) {}
  uint64_t Rank(const Group& g, std::span<const int> cellOf) const;
  // false when `cancel` was set before the table was full.
  bool Fill(Group& g, const std::atomic<bool>* cancel) const;

  SlideGraph graph_;
  std::vector<Group> groups_;
};

}  // namespace boardlogic
