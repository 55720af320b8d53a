// The dialog shown when a skip costs more coins than the player has: close, or watch a video.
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

SceneObject* BuildEarnCoinsDialog(Engine& e, const MainSceneParts& parts) {
  SceneObject* panel = nullptr;
  SceneObject* earn = DialogShell(e, "EarnCoinsDialog", 800, 640, &panel);
  parts.gc->earnCoinsDialog = earn;
  Label(e, "Text", panel, {0, 160, 0}, "Not enough coins", 56, Ink, true);
  Ui::Button(e, "BtnClose", panel, {330, 250, 0}, 100, 100, "MenuController.DialogHandler", std::nullopt, "X", Slate,
             50, "circle");
  Ui::Button(e, "BtnWatch", panel, {0, -120, 0}, 520, 140, "GameController.BtnWatchVideo", std::nullopt, "Watch a video",
             Teal, 52);
  earn->SetActive(false);
  AddLayer(e, DialogPlace::EarnCoinsDialog, "earnCoinsDialog", earn);
  return earn;
}

}  // namespace Scenes
