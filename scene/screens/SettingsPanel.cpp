// The settings sheet: sound, reminders, the tutorial again, pause when away, reset progress.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "game/GameController.h"
#include "menus/FocusPause.h"
#include "menus/MenuController.h"
#include "platform/Engine.h"
#include "scene/Ui.h"
#include "scene/screens/PanelShells.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

SceneObject* BuildSettingsPanel(Engine& e, const MainSceneParts& parts) {
  GameController* gc = parts.gc;
  MenuController* menu = parts.menu;
  SceneObject* sheet = nullptr;
  SceneObject* settings = SlidingPanel(e, "SettingPanel", 1180, "Settings", "MenuController.SettingPanelClose",
                                       menu->settingpanelTweeningRef, &sheet);
  Ui::Button(e, "BtnSound", sheet, {0, 290, 0}, 560, 130, "SoundsManager.BtnToggleSound", std::nullopt, "Sound on / off",
             Slate, 50);
  SceneObject* notif = Ui::Button(e, "BtnNotification", sheet, {0, 130, 0}, 560, 130, "GameController.NotificationBtn",
                                  std::nullopt, "", Slate, 50);
  gc->notificationImg.push_back(Label(e, "On", notif, {0, 0, 0}, "Reminders: on", 50, Light, true, 0, 560));
  gc->notificationImg.push_back(Label(e, "Off", notif, {0, 0, 0}, "Reminders: off", 50, Light, true, 0, 560));
  gc->TutorialBtn = Ui::Button(e, "BtnTutorial", sheet, {0, -30, 0}, 560, 130, "GameController.TutorialStartAgain",
                               std::nullopt, "Replay tutorial", Teal, 50);
  SceneObject* focusBtn = Ui::Button(e, "BtnFocusPause", sheet, {0, -190, 0}, 560, 130,
                                     "FocusPause.BtnTogglePauseOnFocusLoss", std::nullopt, "", Slate, 50);
  auto* focusPause = e.Create("FocusPause")->AddBehaviour<FocusPause>();
  focusPause->labelOn = Label(e, "On", focusBtn, {0, 0, 0}, "Pause when away: on", 42, Light, true, 0, 560);
  focusPause->labelOff = Label(e, "Off", focusBtn, {0, 0, 0}, "Pause when away: off", 42, Light, true, 0, 560);
  Ui::Button(e, "BtnReset", sheet, {0, -350, 0}, 560, 130, "ResetProgress.BtnResetProgress", std::nullopt, "Reset progress",
             Coral, 50);
  menu->SettingPanel = settings;
  menu->Settingtweenpeed = 0.2f;
  return settings;
}

}  // namespace Scenes
