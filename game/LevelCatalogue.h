// Applies a level's catalogue entry to the game controller and starts its board.
#pragma once

class GameController;

namespace LevelCatalogue {
// Looks up the entry of `levelNum` (1 to 68 directly, from 69 on through randomLevels) and
// applies it. An entry out of range builds nothing and leaves the level values as they were.
void Apply(GameController& gc, int levelNum);
}  // namespace LevelCatalogue
