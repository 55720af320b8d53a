// The least slides from every arrangement of a small board to its solved one, four bits an arrangement, built once per board shape.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "board/logic/SlideGraph.h"
#include "platform/Vec3.h"

namespace boardlogic {

// Boards of up to this many free cells (stones left out) get a table: 10! arrangements, 1.8 MB.
inline constexpr int kMaxTableCells = 10;

// Arrangements are numbered by their permutation rank. Each holds its distance from solved
// modulo 15, and 15 for one sliding cannot reach. A slide changes the distance by at most one,
// so the neighbours of an arrangement at distance d hold d - 1, d and d + 1 modulo 15, three
// different values: following d - 1 down to solved walks a shortest solution and counts it.
class DistanceTable {
 public:
  // Same input as the slide solver (SlideSolver.h). nullopt for a board of no cells or more than
  // kMaxTableCells, and when `cancel` is set while the table is being built.
  static std::optional<DistanceTable> Build(std::span<const Vec3> cells, const std::atomic<bool>* cancel = nullptr);
  // The table of the board of these cells, built on first use and kept for every later board of
  // the same neighbour structure; safe to call from several threads. nullptr where Build fails;
  // a cancelled build is not kept, so the next caller builds it whole.
  static std::shared_ptr<const DistanceTable> Shared(std::span<const Vec3> cells,
                                                     const std::atomic<bool>* cancel = nullptr);

  // The least slides that solve `at`; nullopt when `at` is malformed or cannot be solved.
  std::optional<int> Distance(std::span<const int> at) const;
  // The tiles to tap, one after another, along a shortest solution (empty when solved).
  std::optional<std::vector<int>> Taps(std::span<const int> at) const;
  // The first of them: the tile whose slide starts a shortest solution; nullopt when solved too.
  std::optional<int> BestTap(std::span<const int> at) const;

  int Cells() const { return graph_.n; }
  size_t Bytes() const { return nibbles_.size(); }
  // How many arrangements sliding reaches from solved.
  size_t Reachable() const { return reachable_; }

 private:
  explicit DistanceTable(SlideGraph graph) : graph_(std::move(graph)) {}
  uint64_t Rank(std::span<const int> values) const;
  int Get(uint64_t rank) const;
  void Set(uint64_t rank, int value);
  // The taps along a shortest solution from `values`, or only the first of them.
  std::optional<std::vector<int>> Walk(std::vector<int> values, bool firstOnly) const;

  SlideGraph graph_;
  std::vector<uint8_t> nibbles_;
  size_t reachable_ = 0;
};

}  // namespace boardlogic
