// Applying catalogue entries: board size and generator or file, type and limit, cost, reward.
#include "game/LevelCatalogue.h"

#include <string>

#include "board/behaviours/InitializeLevel.h"
#include "board/logic/LevelCatalogue.h"
#include "game/GameController.h"
#include "platform/DebugLog.h"

namespace LevelCatalogue {

void Apply(GameController& gc, int levelNum) {
  const boardlogic::LevelEntry* entry = boardlogic::EntryForLevel(levelNum, gc.randomLevels);
  if (!entry) {
    std::optional<int> number = boardlogic::EntryNumberForLevel(levelNum, gc.randomLevels);
    DebugLog::Log("LevelCatalogue: level " + std::to_string(levelNum) + " has no catalogue entry" +
                  (number ? " (entry " + std::to_string(*number) + " is out of range)" : std::string()) +
                  "; no board built");
    return;
  }
  InitializeLevel* init = gc.initializer;
  if (!init) {
    DebugLog::Log("LevelCatalogue: no board generator to build level " + std::to_string(levelNum));
    return;
  }
  // The cell count goes in before the board starts and before the reward is computed.
  if (!entry->IsFileLevel()) {
    init->totalTiles = entry->totalTiles;
    init->factor = entry->factor;
  }
  // Only the entry's own limit is written; the other keeps its value.
  gc.levelType = entry->levelType;
  if (entry->levelType == LevelType::TIME) gc.levelTime = entry->levelTime;
  if (entry->levelType == LevelType::MOVES) gc.allowedMoves = entry->allowedMoves;
  // A file board sets totalTiles to its own cell count in its first step, which runs here.
  if (entry->IsFileLevel()) {
    init->InitializeFileTiles(entry->fileLevel);
    if (init->BoardRefused()) return;  // no board: the reward stays 0, as for a missing entry
  } else {
    gc.LoadLevel(entry->stones, entry->generator);
  }
  gc.levelCost = entry->levelCost;
  gc.rewardCoins = boardlogic::RewardFor(*entry, init->totalTiles);
}

std::vector<int> DefaultRandomLevels() {
  return {boardlogic::kDefaultRandomLevels.begin(), boardlogic::kDefaultRandomLevels.end()};
}

}  // namespace LevelCatalogue
