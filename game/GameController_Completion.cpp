// Completion and progression. (Being written; see the game-flow issue.)
#include "game/GameController.h"

bool GameController::IsComplete() { return false; }
void GameController::CompleteCheck() {}
void GameController::BtnNextLevel() {}
void GameController::BtnReaload() {}
void GameController::BtnExit() {}
