// Scene buttons that move between the playing, pause and menu screens.
#include "game/GameController.h"
#include "menus/MenuController.h"

// Unlike the back key, this also leaves the pause and game over screens, and does nothing on the
// main screen.
void MenuController::BtnBack() {
  switch (selectedMenu) {
    case MenuState::IN_GAME:
    case MenuState::PAUSE:
    case MenuState::GAME_OVER: BtnLevels(); break;
    case MenuState::LEVEL_SELECTION: ChangeMenu(static_cast<int>(MenuState::MAIN)); break;
    default: break;
  }
}

void MenuController::BtnHome() {
  if (gameController) {
    // ChangeMenu does not clear the board itself, so the level is taken down first.
    gameController->LeaveTutorialReplay();
    gameController->CleanScene();
  }
  ChangeMenu(static_cast<int>(MenuState::MAIN));
}

void MenuController::BtnLevels() {
  if (gameController) {
    gameController->LeaveTutorialReplay();
    gameController->CleanScene();
  }
  ChangeMenu(static_cast<int>(MenuState::LEVEL_SELECTION));
}

void MenuController::BtnStay() {
  // selectedMenu stayed MAIN while the question was open, so hiding it is enough.
  if (quitDialog) quitDialog->SetActive(false);
}

// BtnResume: MenuController_Resume.cpp.
