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
  std::vector<std::pair<int, int>> pairs;
  std::vector<double> worth;
  for (int a = 0; a < tiles; ++a)
    for (int b = a + 1; b < tiles; ++b)
      if (pairWorth[static_cast<size_t>(a)][static_cast<size_t>(b)] > 0) {
        pairs.emplace_back(a, b);
        worth.push_back(pairWorth[static_cast<size_t>(a)][static_cast<size_t>(b)]);
      }
  std::mt19937 rng(20240611u);
  for (int s = 0; s < splits; ++s) {
    auto score = [&](const std::vector<int>& group) {
      double v = 0;
      for (size_t p = 0; p < pairs.size(); ++p)
        if (group[static_cast<size_t>(pairs[p].first)] == group[static_cast<size_t>(pairs[p].second)]) v += worth[p];
      return v;
    };
    std::vector<int> best;
    double bestScore = -1;
    for (int start = 0; start < kStarts; ++start) {
      std::vector<int> order(static_cast<size_t>(tiles));
      std::iota(order.begin(), order.end(), 0);
      // By hand rather than std::shuffle, whose draws differ between standard libraries: the
      // browser build must split the same way.
      for (int i = tiles - 1; i > 0; --i) std::swap(order[static_cast<size_t>(i)], order[rng() % static_cast<uint32_t>(i + 1)]);
      std::vector<int> group(static_cast<size_t>(tiles));
      size_t at = 0;
      for (size_t g = 0; g < groupSizes.size(); ++g)
        for (int i = 0; i < groupSizes[g]; ++i) group[static_cast<size_t>(order[at++])] = static_cast<int>(g);
      double current = score(group);
      for (bool better = true; better;) {
        better = false;
        for (int a = 0; a < tiles; ++a)
          for (int b = a + 1; b < tiles; ++b) {
            if (group[static_cast<size_t>(a)] == group[static_cast<size_t>(b)]) continue;
            std::swap(group[static_cast<size_t>(a)], group[static_cast<size_t>(b)]);
            const double v = score(group);
            if (v > current + 1e-9) {
              current = v;
              better = true;
            } else {
              std::swap(group[static_cast<size_t>(a)], group[static_cast<size_t>(b)]);
            }
          }
      }
      if (current > bestScore + 1e-9) {
        bestScore = current;
        best = group;
      }
    }
    std::vector<std::vector<int>> split(groupSizes.size());
    for (int t = 0; t < tiles; ++t) split[static_cast<size_t>(best[static_cast<size_t>(t)])].push_back(t);
    for (size_t p = 0; p < pairs.size(); ++p)
      if (best[static_cast<size_t>(pairs[p].first)] == best[static_cast<size_t>(pairs[p].second)]) worth[p] *= kSharedPairWorth;
    out.push_back(std::move(split));
  }
  return out;
}

}  // namespace boardlogic
