// The daily reward's dialog: child 2 holds the three reward pictures (child 0) and the message (child 1).
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "game/GameController.h"
#include "menus/DialogPlace.h"
#include "platform/Engine.h"
#include "scene/Ui.h"
#include "scene/screens/RewardEffects.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

SceneObject* BuildDailyRewardDialog(Engine& e, const MainSceneParts& parts) {
  GameController* gc = parts.gc;
  SceneObject* card = nullptr;
  // ---- the daily reward dialog: child 2 holds the pictures (child 0) and the message (child 1) ----
  SceneObject* rewardDialog = RewardShell(e, "DailyRewardDialog", 820, 760, &card);
  Label(e, "Title", card, {0, 280, 0}, "Daily Reward", 72, Ink, true);
  Ui::Button(e, "BtnClose", card, {340, 310, 0}, 100, 100, "MenuController.DialogHandler", std::nullopt, "X", Slate, 50,
             "circle");
  Ui::Button(e, "BtnOk", card, {0, -260, 0}, 360, 120, "MenuController.DialogHandler", std::nullopt, "Great!", Teal, 52);
  SceneObject* area = Node(e, "Reward", rewardDialog, {0, 0, 0}, 800, 500);
  SceneObject* pictures = Node(e, "Pictures", area, {0, 60, 0}, 300, 300);
  for (const char* pic : {"coin", "hammer", "portal"}) Icon(e, pic, pictures, {0, 0, 0}, 220, 220, pic, Light)->SetActive(false);
  Label(e, "Message", area, {0, -110, 0}, "", 54, Ink, true, 0, 760);
  rewardDialog->SetActive(false);
  gc->dailyRewardDialog = rewardDialog;

  AddLayer(e, DialogPlace::DailyRewardDialog, "dailyRewardDialog", rewardDialog);
  return rewardDialog;
}

}  // namespace Scenes
