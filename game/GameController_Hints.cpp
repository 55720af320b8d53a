// Hints, glow, skips and unlocks. (Being written; see the game-flow issue.)
#include "game/GameController.h"

void GameController::HintPlacement() {}
void GameController::GlowTile(float) {}
Routine GameController::GlowAllTile() { co_return; }
void GameController::BtnSkip() {}
void GameController::SkipPanelClose() {}
Routine GameController::SkipPanelOpenTween() { co_return; }
void GameController::BtnUnlockLevel() {}
void GameController::SkipLevelAction() {}
void GameController::BtnWatchVideo() {}
void GameController::AfterWatchVideo() {}
