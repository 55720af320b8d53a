// Pausing a running level when the window loses focus, when the player chose so, and whenever
// the app is sent away.
#include "menus/FocusPause.h"

#include "game/GameController.h"
#include "menus/MenuController.h"
#include "menus/SoundsManager.h"
#include "platform/Engine.h"

void FocusPause::Start() { ShowLabels(); }

bool FocusPause::Enabled() const { return engine().Prefs().GetInt(Key, 0) == 1; }

void FocusPause::OnApplicationFocus(bool focused) {
  if (!focused && Enabled()) PauseARunningLevel();
}

void FocusPause::OnApplicationPause(bool paused) {
  if (paused) PauseARunningLevel();
}

void FocusPause::PauseARunningLevel() {
  if (MenuController::self && MenuController::self->selectedMenu == MenuState::IN_GAME)
    MenuController::self->ChangeMenu(static_cast<int>(MenuState::PAUSE));
}

void FocusPause::BtnTogglePauseOnFocusLoss() {
  engine().Prefs().SetInt(Key, Enabled() ? 0 : 1);
  ShowLabels();
  if (SoundsManager::self) SoundsManager::self->PlayButtonSound();
}

void FocusPause::ShowLabels() {
  bool on = Enabled();
  if (labelOn) labelOn->SetActive(on);
  if (labelOff) labelOff->SetActive(!on);
}
