// Starting the guided tutorial's levels. (Being written; see the game-flow issue.)
#include "game/GameController.h"

void GameController::M_TutorialStart(int) {}
void GameController::TutorialLoadLevel(const std::vector<int>&, int) {}
void GameController::TutorialStartAgain() {}
