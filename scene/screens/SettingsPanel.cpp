// The settings sheet: sound, reminders, the tutorial again, pause when away, tip cards, reset
// progress, and the ways out of the game: rate, the web page, the social page (with its one-time
// coins) and share.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "game/GameController.h"
#include "menus/DialogPlace.h"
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
  SceneObject* settings = SlidingPanel(e, "SettingPanel", 1640, "Settings", "MenuController.SettingPanelClose",
                                       menu->settingpanelTweeningRef, &sheet);
  // The sheet reaches above the main menu's title, whose top would show over it; every button
  // is wide enough for its longest label at the one size all of them share, and the rows stand
  // close enough for all eleven to fit the canvas's height.
  constexpr float kWide = 680, kHigh = 112, kType = 48;
  SceneObject* sound = Ui::Button(e, "BtnSound", sheet, {0, 560, 0}, kWide, kHigh, "SoundsManager.BtnToggleSound",
                                  std::nullopt, "", Slate, kType);
  parts.sounds->labelSound = Label(e, "On", sound, {0, 0, 0}, "Sound: on", kType, Light, true, 0, kWide);
  parts.sounds->labelNoSound = Label(e, "Off", sound, {0, 0, 0}, "Sound: off", kType, Light, true, 0, kWide);
  parts.sounds->labelNoSound->SetActive(false);
  SceneObject* notif = Ui::Button(e, "BtnNotification", sheet, {0, 430, 0}, kWide, kHigh, "GameController.NotificationBtn",
                                  std::nullopt, "", Slate, kType);
  gc->notificationImg.push_back(Label(e, "On", notif, {0, 0, 0}, "Reminders: on", kType, Light, true, 0, kWide));
  gc->notificationImg.push_back(Label(e, "Off", notif, {0, 0, 0}, "Reminders: off", kType, Light, true, 0, kWide));
  gc->TutorialBtn = Ui::Button(e, "BtnTutorial", sheet, {0, 300, 0}, kWide, kHigh, "GameController.TutorialStartAgain",
                               std::nullopt, "Replay tutorial", Teal, kType);
  SceneObject* focusBtn = Ui::Button(e, "BtnFocusPause", sheet, {0, 170, 0}, kWide, kHigh,
                                     "FocusPause.BtnTogglePauseOnFocusLoss", std::nullopt, "", Slate, kType);
  auto* focusPause = e.Create("FocusPause")->AddBehaviour<FocusPause>();
  focusPause->labelOn = Label(e, "On", focusBtn, {0, 0, 0}, "Pause when away: on", kType, Light, true, 0, kWide);
  focusPause->labelOff = Label(e, "Off", focusBtn, {0, 0, 0}, "Pause when away: off", kType, Light, true, 0, kWide);
  // The house cards' own switch, named in a caption above it so that its labels stay short;
  // the two labels are wired when the cards are built.
  Label(e, "TipCardsCaption", sheet, {0, 90, 0}, "Tip cards between levels", 30, InkSoft, false, 0, kWide);
  SceneObject* tips = Ui::Button(e, "BtnTipCards", sheet, {0, 10, 0}, kWide, kHigh, "HouseAdCards.BtnToggleTipCards",
                                 std::nullopt, "", Slate, kType);
  Label(e, "On", tips, {0, 0, 0}, "Tip cards: on", kType, Light, true, 0, kWide);
  Label(e, "Off", tips, {0, 0, 0}, "Tip cards: off", kType, Light, true, 0, kWide);
  Ui::Button(e, "BtnReset", sheet, {0, -120, 0}, kWide, kHigh, "ResetProgress.BtnResetProgress", std::nullopt,
             "Reset progress", Coral, kType);
  // The ways out of the game, under the game's own switches. The coins are paid once; the label
  // says what the first press brings.
  Ui::Button(e, "BtnRate", sheet, {0, -250, 0}, kWide, kHigh, "GameController.RateAppBtn", std::nullopt, "Rate Tessaro",
             Teal, kType);
  Ui::Button(e, "BtnMail", sheet, {0, -380, 0}, kWide, kHigh, "GameController.MailBtn", std::nullopt,
             "Visit our web page", Slate, kType);
  gc->fbLikeButton = Ui::Button(e, "BtnFbLike", sheet, {0, -510, 0}, kWide, kHigh, "GameController.FbLikeBtn", std::nullopt,
             "Like us: +300 coins", Gold, kType);
  Ui::Button(e, "BtnShare", sheet, {0, -640, 0}, kWide, kHigh, "GameController.ShareBtn", std::nullopt,
             "Share your coins", Teal, kType);
  if (e.App().FullscreenButton())
    Ui::Button(e, "BtnFullscreen", sheet, {0, -770, 0}, kWide, 100, "AppServices.ToggleFullscreen", std::nullopt,
               "Full screen", Slate, kType);
  menu->SettingPanel = settings;
  menu->Settingtweenpeed = 0.2f;
  // Open while its backdrop shows: a closed sheet rests at its hidden height with the panel shown.
  AddLayer(e, DialogPlace::SettingsPanel, "settingsPanel", settings->Child(0), [menu] { menu->SettingPanelClose(); },
           [settings] { return settings->ActiveSelf() && settings->Child(0)->ActiveSelf(); });
  return settings;
}

}  // namespace Scenes
