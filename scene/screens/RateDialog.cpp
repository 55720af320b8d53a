// The dialog that asks the player to rate the game.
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

SceneObject* BuildRateDialog(Engine& e, const MainSceneParts& parts) {
  SceneObject* panel = nullptr;
  SceneObject* rate = DialogShell(e, "RateDialog", 800, 600, &panel);
  Label(e, "Text", panel, {0, 120, 0}, "Enjoying Tessaro?", 60, Ink, true);
  rate->SetActive(false);
  parts.gc->rateDialog = rate;
  AddLayer(e, DialogPlace::RateDialog, "rateDialog", rate);
  return rate;
}

}  // namespace Scenes
