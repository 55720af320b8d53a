// Applies a level's catalogue entry to the game controller and starts its board.
#pragma once
#include <vector>

class GameController;

namespace LevelCatalogue {
// Looks up the entry of `levelNum` (1 to 68 directly, from 69 on through randomLevels) and
// applies it. An entry out of range builds nothing and leaves the level values as they were; a
// file board that is refused (its resource missing or unreadable) builds nothing and pays nothing.
void Apply(GameController& gc, int levelNum);
// The catalogue entries of levels 69 to 100, for the scene's GameController::randomLevels.
std::vector<int> DefaultRandomLevels();
}  // namespace LevelCatalogue
