// The per-frame tick: glow fade, hand pointer, time and move limits. (Being written.)
#include "game/GameController.h"

void GameController::Update() {}
void GameController::TickLimits() {}
