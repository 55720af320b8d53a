// The builders of the main scene's screens, panels and dialogs, one file each. Each creates its
// objects on the canvas, wires them into the behaviours of `parts`, puts its panels on the dialog
// stack at their places (menus/DialogPlace.h) and returns its root; the main scene calls them in
// drawing order (later ones draw on top).
#pragma once

#include "scene/screens/MainSceneParts.h"

class DailyBoard;

namespace Scenes {

// Screens (the menu states).
SceneObject* BuildMainMenu(Engine& e, const MainSceneParts& parts);
SceneObject* BuildLevelList(Engine& e, const MainSceneParts& parts);
SceneObject* BuildPlayingScreen(Engine& e, const MainSceneParts& parts);
SceneObject* BuildPauseScreen(Engine& e, const MainSceneParts& parts);
SceneObject* BuildLevelCompleteScreen(Engine& e, const MainSceneParts& parts);
SceneObject* BuildGameOverScreen(Engine& e, const MainSceneParts& parts);

// Dialogs and panels, drawn above the screens.
SceneObject* BuildSkipDialog(Engine& e, const MainSceneParts& parts);
SceneObject* BuildEarnCoinsDialog(Engine& e, const MainSceneParts& parts);
SceneObject* BuildRateDialog(Engine& e, const MainSceneParts& parts);
SceneObject* BuildMoreGamesDialog(Engine& e, const MainSceneParts& parts);
SceneObject* BuildDailyRewardDialog(Engine& e, const MainSceneParts& parts);
SceneObject* BuildMessageBox(Engine& e, const MainSceneParts& parts);
SceneObject* BuildQuitDialog(Engine& e, const MainSceneParts& parts);
SceneObject* BuildSettingsPanel(Engine& e, const MainSceneParts& parts);
SceneObject* BuildResetConfirmDialog(Engine& e, const MainSceneParts& parts);
// The shop's sliding panel and the "out of power-ups" sheet; returns the sliding panel.
SceneObject* BuildShopPanel(Engine& e, const MainSceneParts& parts);
SceneObject* BuildTutorialPanel(Engine& e, const MainSceneParts& parts);
// The rewards' panels, above every other: the two timed-gift panels, the daily gift calendar and
// the watch-an-advert popup (its overlay comes first).
SceneObject* BuildGiftsPanel(Engine& e, const MainSceneParts& parts);
SceneObject* BuildGiftPanel2(Engine& e, const MainSceneParts& parts);
SceneObject* BuildDailyGiftPanel(Engine& e, const MainSceneParts& parts);
SceneObject* BuildWatchAnAdPopup(Engine& e, const MainSceneParts& parts);
// The daily board: its behaviour, its button on `mainMenu`, its progress line on `hud`, its
// result card and its calendar.
DailyBoard* BuildDailyBoard(Engine& e, const MainSceneParts& parts, SceneObject* mainMenu, SceneObject* hud);

}  // namespace Scenes
