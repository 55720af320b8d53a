// Applying catalogue entries. (Being written; see the board issue.)
#include "game/LevelCatalogue.h"

#include "game/GameController.h"

namespace LevelCatalogue {
void Apply(GameController&, int) {}
}  // namespace LevelCatalogue
