// Local search over exchanges of two tiles between groups, from many seeded random starts.
#include "board/logic/TilePartition.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace boardlogic {
namespace {

constexpr int kStarts = 200;
// What a pair of neighbouring homes already kept together by an earlier split is worth.
constexpr double kSharedPairWorth = 0.4;

}  // namespace

std::vector<std::vector<std::vector<int>>> TilePartitions(const SlideGraph& graph, const std::vector<int>& groupSizes,
                                                          int splits) {
  const int tiles = graph.n - 1;
  // Pairs of tiles whose homes are neighbours; the empty cell's home is nobody's.
  std::vector<std::vector<double>> worth(static_cast<size_t>(std::max(tiles, 0)), std::vector<double>(static_cast<size_t>(std::max(tiles, 0)), 0.0));
  for (int a = 0; a < tiles; ++a)
    for (int b : graph.neighbours[static_cast<size_t>(a)])
      if (b < tiles) worth[static_cast<size_t>(a)][static_cast<size_t>(b)] = 1.0;
  return TilePartitions(worth, groupSizes, splits);
}

std::vector<std::vector<std::vector<int>>> TilePartitions(const std::vector<std::vector<double>>& pairWorth,
                                                          const std::vector<int>& groupSizes, int splits) {
  const int tiles = static_cast<int>(pairWorth.size());
  std::vector<std::vector<std::vector<int>>> out;
  if (tiles <= 0 || groupSizes.empty() || std::accumulate(groupSizes.begin(), groupSizes.end(), 0) != tiles) return out;
  // The worth of each pair, lowered for the pairs an earlier split kept together.
  std::vector<std::vector<double>> worth = pairWorth;
  const size_t groups = groupSizes.size();
  std::mt19937 rng(20240611u);
  for (int s = 0; s < splits; ++s) {
    std::vector<int> best;
    double bestScore = 0;
    for (int start = 0; start < kStarts; ++start) {
      std::vector<int> order(static_cast<size_t>(tiles));
      std::iota(order.begin(), order.end(), 0);
      // By hand rather than std::shuffle, whose draws differ between standard libraries: the
      // browser build must split the same way.
      for (int i = tiles - 1; i > 0; --i) std::swap(order[static_cast<size_t>(i)], order[rng() % static_cast<uint32_t>(i + 1)]);
      std::vector<int> group(static_cast<size_t>(tiles));
      size_t at = 0;
      for (size_t g = 0; g < groups; ++g)
        for (int i = 0; i < groupSizes[g]; ++i) group[static_cast<size_t>(order[at++])] = static_cast<int>(g);
      // toward[t][g]: what tile t is worth with the tiles of group g, so that an exchange is
      // judged by a few sums instead of every pair.
      std::vector<std::vector<double>> toward(static_cast<size_t>(tiles), std::vector<double>(groups, 0.0));
      double current = 0;
      for (int a = 0; a < tiles; ++a)
        for (int b = 0; b < tiles; ++b)
          if (a != b) {
            toward[static_cast<size_t>(a)][static_cast<size_t>(group[static_cast<size_t>(b)])] += worth[static_cast<size_t>(a)][static_cast<size_t>(b)];
            if (a < b && group[static_cast<size_t>(a)] == group[static_cast<size_t>(b)]) current += worth[static_cast<size_t>(a)][static_cast<size_t>(b)];
          }
      for (bool better = true; better;) {
        better = false;
        for (int a = 0; a < tiles; ++a)
          for (int b = a + 1; b < tiles; ++b) {
            const size_t ga = static_cast<size_t>(group[static_cast<size_t>(a)]), gb = static_cast<size_t>(group[static_cast<size_t>(b)]);
            if (ga == gb) continue;
            const auto& ta = toward[static_cast<size_t>(a)];
            const auto& tb = toward[static_cast<size_t>(b)];
            const double gain = ta[gb] + tb[ga] - ta[ga] - tb[gb] - 2 * worth[static_cast<size_t>(a)][static_cast<size_t>(b)];
            if (gain <= 1e-9) continue;
            current += gain;
            better = true;
            group[static_cast<size_t>(a)] = static_cast<int>(gb);
            group[static_cast<size_t>(b)] = static_cast<int>(ga);
            for (int t = 0; t < tiles; ++t) {
              auto& tt = toward[static_cast<size_t>(t)];
              tt[ga] += worth[static_cast<size_t>(t)][static_cast<size_t>(b)] - worth[static_cast<size_t>(t)][static_cast<size_t>(a)];
              tt[gb] += worth[static_cast<size_t>(t)][static_cast<size_t>(a)] - worth[static_cast<size_t>(t)][static_cast<size_t>(b)];
            }
          }
      }
      if (best.empty() || current > bestScore + 1e-9) {
        bestScore = current;
        best = group;
      }
    }
    std::vector<std::vector<int>> split(groups);
    for (int t = 0; t < tiles; ++t) split[static_cast<size_t>(best[static_cast<size_t>(t)])].push_back(t);
    for (int a = 0; a < tiles; ++a)
      for (int b = 0; b < tiles; ++b)
        if (a != b && best[static_cast<size_t>(a)] == best[static_cast<size_t>(b)]) worth[static_cast<size_t>(a)][static_cast<size_t>(b)] *= kSharedPairWorth;
    out.push_back(std::move(split));
  }
  return out;
}

}  // namespace boardlogic
