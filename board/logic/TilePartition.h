// How the tiles of a board are split into the groups of its pattern databases: compact patches of neighbouring homes, and for a second or third split, other boundaries.
#pragma once
#include <vector>

#include "board/logic/SlideGraph.h"

namespace boardlogic {

// A group's table counts how its tiles get in each other's way; tiles of different groups are
// counted as if they passed through each other. Tiles whose homes are neighbours get in each
// other's way most, so a split is scored by the pairs of neighbouring homes it keeps in one
// group. Several splits are combined by taking the largest sum, which gains most where their
// boundaries differ: a later split scores a pair it shares with an earlier one at less.
//
// The result lists, for each split, its groups, each a list of tiles (values 0..n-2) in
// increasing order. The same board always gets the same splits.
std::vector<std::vector<std::vector<int>>> TilePartitions(const SlideGraph& graph, const std::vector<int>& groupSizes,
                                                          int splits);
// The same with the worth of keeping each pair of tiles together given: `pairWorth[a][b]`.
std::vector<std::vector<std::vector<int>>> TilePartitions(const std::vector<std::vector<double>>& pairWorth,
                                                          const std::vector<int>& groupSizes, int splits);

}  // namespace boardlogic
