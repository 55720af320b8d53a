// Everything the exact search of one board shape reads: the splits of its tiles, their pattern databases and the automaton of slides to skip, built step by step.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "board/logic/FreeRegions.h"
#include "board/logic/PatternDatabase.h"
#include "board/logic/SlideAutomaton.h"
#include "board/logic/SlideGraph.h"
#include "platform/Vec3.h"

namespace boardlogic {

// The most free cells an exact search is tried on: a 16-cell board's tables fill in about a
// second and its hardest shuffles are solved in seconds. Beyond, only the bounded search for a
// target runs (TargetSearch.h), guided by smaller tables, up to kMaxGuideCells.
inline constexpr int kMaxExactCells = FreeRegions::kMaxCells;
inline constexpr int kMaxGuideCells = PatternDatabase::kMaxCells;

class SearchTables {
 public:
  // How the tiles are grouped: the group sizes of one split, and how many splits.
  struct Plan {
    std::vector<int> groupSizes;
    int splits = 1;
    // Tables for the exact search: databases by region and the automaton. Otherwise guides
    // for the target search only, in the layout for large boards.
    bool exact = true;
    // Ways of eight slides: nine would save a twelfth of the search's arrangements for three
    // times the build's memory (tens of megabytes on the largest boards).
    int automatonSlides = 8;
    size_t automatonStates = 40000;
  };
  // The plan for a board of `cells` free cells; nullopt beyond kMaxGuideCells or below 2.
  static std::optional<Plan> PlanFor(int cells);

  // Same cells as the slide solver (SlideSolver.h): tile k's home cells[k], the empty cell's
  // last. Nothing is built yet; nullopt where PlanFor has no plan.
  static std::optional<SearchTables> For(std::span<const Vec3> cells);
  static std::optional<SearchTables> For(std::span<const Vec3> cells, Plan plan);

  // Builds about `work` steps' worth a call, or one of the short steps that come before the
  // databases' fills (a few milliseconds each); true once everything is built. The same tables
  // come out however the work is sliced.
  bool Build(int64_t work);
  bool Ready() const { return ready_; }

  // Whether these tables serve a board of these cells: the same neighbours in the same order,
  // wherever on the lattice it lies.
  bool Serves(std::span<const Vec3> cells) const;

  // Whether these tables serve the exact search (OptimalSearch.h), or only guide.
  bool Exact() const { return plan_.exact; }
  const SlideGraph& Graph() const { return graph_; }
  const SlideAutomaton& Automaton() const { return automaton_; }
  int Splits() const { return static_cast<int>(groupOf_.size()); }
  int GroupCount() const { return static_cast<int>(groups_.size()); }
  const PatternDatabase& Group(int g) const { return groups_[static_cast<size_t>(g)]; }
  // The group, in GroupCount() numbering, of `tile` in split `split`.
  int GroupOf(int split, int tile) const { return groupByTile_[static_cast<size_t>(tile) * kMaxSplits + static_cast<size_t>(split)]; }
  static constexpr int kMaxSplits = 4;

  // The bound the tables give for an arrangement: the largest over the splits of the sum of
  // their groups' values; -1 when some value is unknown (cannot be solved, or not ready).
  int Bound(const uint8_t* cellOf) const;

  // Memory held now, and the most held at any point of the build.
  size_t Bytes() const;
  size_t PeakBytes() const { return peakBytes_; }

 private:
  SearchTables() = default;
  SlideGraph graph_;
  Plan plan_;
  std::shared_ptr<const FreeRegions> regions_;
  std::vector<PatternDatabase> groups_;
  std::vector<std::vector<int>> groupOf_;  // by split, by tile
  std::vector<uint8_t> groupByTile_;       // the same, a tile's splits side by side
  SlideAutomaton automaton_;
  bool automatonBuilt_ = false;
  size_t nextGroup_ = 0;
  bool ready_ = false;
  size_t peakBytes_ = 0;
};

}  // namespace boardlogic
