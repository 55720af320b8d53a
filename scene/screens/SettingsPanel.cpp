// The settings sheet: sound, reminders, the tutorial again, pause when away, tip cards, reset
// progress.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "game/GameController.h"
#include "menus/FocusPause.h"
#include "menus/MenuController.h"
#include "menus/SoundsManager.h"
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
  SceneObject* settings = SlidingPanel(e, "SettingPanel", 1320, "Settings", "MenuController.SettingPanelClose",
                                       menu->settingpanelTweeningRef, &sheet);
  // The sheet reaches above the main menu's title, whose top would show over it; every button
  // is wide enough for its longest label at the one size all of them share.
  constexpr float kWide = 680, kHigh = 130, kType = 48;
  SceneObject* sound = Ui::Button(e, "BtnSound", sheet, {0, 350, 0}, kWide, kHigh, "SoundsManager.BtnToggleSound",
                                  std::nullopt, "", Slate, kType);
  parts.sounds->labelSound = Label(e, "On", sound, {0, 0, 0}, "Sound: on", kType, Light, true, 0, kWide);
  parts.sounds->labelNoSound = Label(e, "Off", sound, {0, 0, 0}, "Sound: off", kType, Light, true, 0, kWide);
  parts.sounds->labelNoSound->SetActive(false);
  SceneObject* notif = Ui::Button(e, "BtnNotification", sheet, {0, 190, 0}, kWide, kHigh, "GameController.NotificationBtn",
                                  std::nullopt, "", Slate, kType);
  gc->notificationImg.push_back(Label(e, "On", notif, {0, 0, 0}, "Reminders: on", kType, Light, true, 0, kWide));
  gc->notificationImg.push_back(Label(e, "Off", notif, {0, 0, 0}, "Reminders: off", kType, Light, true, 0, kWide));
  gc->TutorialBtn = Ui::Button(e, "BtnTutorial", sheet, {0, 30, 0}, kWide, kHigh, "GameController.TutorialStartAgain",
                               std::nullopt, "Replay tutorial", Teal, kType);
  SceneObject* focusBtn = Ui::Button(e, "BtnFocusPause", sheet, {0, -130, 0}, kWide, kHigh,
                                     "FocusPause.BtnTogglePauseOnFocusLoss", std::nullopt, "", Slate, kType);
  auto* focusPause = e.Create("FocusPause")->AddBehaviour<FocusPause>();
  focusPause->labelOn = Label(e, "On", focusBtn, {0, 0, 0}, "Pause when away: on", kType, Light, true, 0, kWide);
  focusPause->labelOff = Label(e, "Off", focusBtn, {0, 0, 0}, "Pause when away: off", kType, Light, true, 0, kWide);
  // The house cards' own switch, named in a caption above it so that its labels stay short;
  // the two labels are wired when the cards are built.
  Label(e, "TipCardsCaption", sheet, {0, -222, 0}, "Tip cards between levels", 30, InkSoft, false, 0, kWide);
  SceneObject* tips = Ui::Button(e, "BtnTipCards", sheet, {0, -310, 0}, kWide, kHigh, "HouseAdCards.BtnToggleTipCards",
                                 std::nullopt, "", Slate, kType);
  Label(e, "On", tips, {0, 0, 0}, "Tip cards: on", kType, Light, true, 0, kWide);
  Label(e, "Off", tips, {0, 0, 0}, "Tip cards: off", kType, Light, true, 0, kWide);
  Ui::Button(e, "BtnReset", sheet, {0, -470, 0}, kWide, kHigh, "ResetProgress.BtnResetProgress", std::nullopt,
             "Reset progress", Coral, kType);
  if (e.App().FullscreenButton())
    Ui::Button(e, "BtnFullscreen", sheet, {0, -600, 0}, kWide, 100, "AppServices.ToggleFullscreen", std::nullopt,
               "Full screen", Slate, kType);
  menu->SettingPanel = settings;
  menu->Settingtweenpeed = 0.2f;
  return settings;
}

}  // namespace Scenes
