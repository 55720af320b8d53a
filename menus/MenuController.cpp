// The menu state machine: panels per state, the back key, dialogs, message box, background fade.
#include "menus/MenuController.h"

#include "game/GameController.h"
#include "game/StaticStrings.h"
#include "menus/SoundsManager.h"
#include "platform/Engine.h"

MenuController::~MenuController() {
  // A controller destroyed after another one's Awake must not clear the pointer to that newer one.
  if (self == this) self = nullptr;
}

void MenuController::Awake() { self = this; }

// Sets the state directly instead of through ChangeMenu, so the first screen appears without a
// button sound.
void MenuController::Start() {
  selectedMenu = MenuState::MAIN;
  if (gameController) gameController->BackBtnOn_OR_Off(false);
  ActivateCurrentMenu();
}

void MenuController::ChangeMenu(int changeMenuTo) {
  selectedMenu = static_cast<MenuState>(changeMenuTo);
  // Reads selectedMenu, so the state has to be stored first.
  ActivateCurrentMenu();
  if (SoundsManager::self) SoundsManager::self->PlayButtonSound();
  // Runs after ActivateCurrentMenu, which may have just passed false, so this call decides: true
  // for every state value but 0.
  if (gameController) gameController->BackBtnOn_OR_Off(changeMenuTo != 0);
  if (GameoverMenu) {
    if (changeMenuTo == static_cast<int>(MenuState::GAME_OVER)) {
      GameoverMenu->SetActive(true);
    } else {
      GameoverMenu->SetActive(false);
    }
  }
  // Other states leave BackbtnFinal as it was. On entering a level it shows once M_Tutorial_Key is
  // non-zero or when the level was started by its number.
  if (changeMenuTo != static_cast<int>(MenuState::GAME_OVER) && changeMenuTo == static_cast<int>(MenuState::IN_GAME) &&
      BackbtnFinal)
    BackbtnFinal->SetActive(engine().Prefs().GetInt(StaticStrings::M_Tutorial_Key, 0) != 0 ||
                            (gameController && gameController->levelByNumber));
  if (selectedMenu == MenuState::LEVEL_SELECTION) PrepareLevelList();
}

void MenuController::ActivateCurrentMenu() {
  for (auto& item : menus)
    if (item.menuObj) item.menuObj->SetActive(item.menuState == selectedMenu);
  auto& prefs = engine().Prefs();
  auto show = [&](size_t i, bool on) {
    if (i < LvlComplete.size() && LvlComplete[i]) LvlComplete[i]->SetActive(on);
  };
  // A level started by its number gets the ordinary card, even with the tutorial pending.
  const bool byNumber = gameController && gameController->levelByNumber;
  // Not tied to LEVEL_COMPLETE: card 0 is picked on every state change, before a level is won.
  // With the tutorial pending, cards and bgindex change only on LEVEL_COMPLETE.
  if (prefs.GetInt(StaticStrings::M_Tutorial_Key, 0) != 0 || byNumber) {
    show(0, true);
    show(1, false);
    show(2, false);
    if (gameController) gameController->BackBtnOn_OR_Off(false);
    bgindex = 0;
  } else if (selectedMenu == MenuState::LEVEL_COMPLETE) {
    // A stored 1 shows card 1 and fades its background; a stored 2 or more does the same with card
    // 2.
    int t = prefs.GetInt(StaticStrings::M_Tutorial_Lvl_Key, 0);
    show(0, false);
    show(1, t < 2);
    show(2, t >= 2);
    if (gameController) gameController->BackBtnOn_OR_Off(false);
    bgindex = t < 2 ? 1 : 2;
  }
  // Every state change restarts the fade from transparent; Update then raises alpha.
  isfadingBg = true;
  alpha = 0;
}

void MenuController::Update() {
  // One press either closes a dialog or changes the screen, never both. DialogHandler is not
  // called without a press, as calling it closes a dialog.
  if (engine().BackPressed() && !DialogHandler()) {
    switch (selectedMenu) {
      case MenuState::IN_GAME:
        if (gameController) {
          gameController->LeaveTutorialReplay();
          gameController->CleanScene();
          gameController->BackBtnOn_OR_Off(true);
        }
        ChangeMenu(static_cast<int>(MenuState::LEVEL_SELECTION));
        break;
      case MenuState::LEVEL_SELECTION: ChangeMenu(static_cast<int>(MenuState::MAIN)); break;
      case MenuState::MAIN:
        if (quitDialog && engine().App().AsksBeforeQuit()) {
          quitDialog->SetActive(true);
        } else {
          engine().App().Quit();
        }
        if (gameController) gameController->BackBtnOn_OR_Off(false);
        break;
      // The pause, game over and level complete screens ignore the key once no dialog is open.
      default: break;
    }
  }
  if (isfadingBg) {
    if (alpha < 1) {
      // With alphaTime 1 the fade takes about a second. The last step may pass 1, and the next
      // frame writes exactly 1.
      alpha += engine().DeltaTime() * alphaTime;
      BgDark(alpha, bgindex);
    } else {
      BgDark(1, bgindex);
    }
  }
}

// The panels over a screen close before the game controller's dialogs, and the message box
// last: the stack keeps that order (DialogPlace.h).
bool MenuController::DialogHandler() { return engine().Dialogs().CloseTop(); }

void MenuController::BgDark(float _alpha, int i) {
  // The range check precedes the cast to size_t; a missing card just gets no fade.
  if (i < 0 || i >= static_cast<int>(LvlComplete.size()) || !LvlComplete[static_cast<size_t>(i)]) return;
  SceneObject* bg = LvlComplete[static_cast<size_t>(i)]->Child(0);
  if (bg && bg->sprite) bg->sprite->color.a = _alpha;
}

void MenuController::ShowMessage(const std::string& msg) {
  if (!txtMessage) return;
  txtMessage->SetActive(true);
  if (txtMessage->text) txtMessage->text->text = msg;
  // The box is shown last, with its new text already set.
  if (txtMessage->Parent()) txtMessage->Parent()->SetActive(true);
}

void MenuController::CloseMessage() {
  if (txtMessage && txtMessage->Parent()) txtMessage->Parent()->SetActive(false);
}
