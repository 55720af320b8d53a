// The skip dialog: the level's cost, the player's coins and what skipping unlocks, with the
// skip button; it slides between its three reference heights.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "game/GameController.h"
#include "menus/DialogPlace.h"
#include "platform/Engine.h"
#include "scene/Ui.h"
#include "scene/screens/PanelShells.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

SceneObject* BuildSkipDialog(Engine& e, const MainSceneParts& parts) {
  GameController* gc = parts.gc;
  SceneObject* panel = nullptr;
  SceneObject* skip = DialogShell(e, "LevelSkipDialog", 840, 900, &panel);
  gc->levelSkipDialog = skip;
  // The game controller reaches the panel's texts by child index.
  Label(e, "Cost", panel, {0, 150, 0}, "", 56, Ink, true);                  // child 0
  Label(e, "Coins", panel, {0, 50, 0}, "", 44, InkSoft);                     // child 1
  Label(e, "Unlock", panel, {0, -40, 0}, "", 44, InkSoft);                   // child 2
  Ui::Button(e, "BtnUnlock", panel, {0, -200, 0}, 480, 140, "GameController.BtnUnlockLevel", std::nullopt, "Skip level",
             Coral, 56);                                                     // child 3
  Ui::Button(e, "BtnClose", panel, {350, 380, 0}, 100, 100, "GameController.SkipPanelClose", std::nullopt, "X", Slate, 50,
             "circle");                                                      // child 4
  Icon(e, "Icon", panel, {0, 290, 0}, 110, 110, "coin", Gold);                // child 5
  SceneObject* titleHolder = Node(e, "TitleHolder", panel, {0, 380, 0}, 600, 100);  // child 6
  Label(e, "Title", titleHolder, {0, 0, 0}, "Skip Level", 64, Ink, true);
  // Below the panel: the five lines written after an advert fit at their own size.
  SceneObject* info = Node(e, "Info", skip, {0, -620, 0}, 800, 340);          // child 2 of the dialog
  SceneObject* infoText = Label(e, "Text", info, {0, 0, 0}, "", 44, Light);
  infoText->rect->height = 340;
  for (float y : {-1500.0f, 0.0f, 60.0f}) gc->SkipPanelTweenRef.push_back(Node(e, "SkipRef", skip, {0, y, 0}));
  panel->localPosition.y = -1500;
  skip->SetActive(false);
  AddLayer(e, DialogPlace::LevelSkipDialog, "levelSkipDialog", skip);
  return skip;
}

}  // namespace Scenes
