// The dialog that asks the player to rate the game: now, later or never. A tap beside it, or the
// back key, is the player's "later".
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
  GameController* gc = parts.gc;
  Label(e, "Text", panel, {0, 150, 0}, "Enjoying Tessaro?", 60, Ink, true);
  Ui::Button(e, "BtnRateNow", panel, {0, -10, 0}, 520, 130, "GameController.BtnRateNow", std::nullopt, "Rate now", Teal, 56);
  Ui::Button(e, "BtnRateLater", panel, {-135, -180, 0}, 250, 110, "GameController.BtnRateLater", std::nullopt, "Later",
             Slate, 46);
  Ui::Button(e, "BtnRateNever", panel, {135, -180, 0}, 250, 110, "GameController.BtnRateNever", std::nullopt, "Never",
             Slate, 46);
  // The backdrop takes the taps beside the panel; the panel above it keeps its own.
  SceneObject* backdrop = rate->Child(0);
  backdrop->button = ::Button{};
  backdrop->button->operation = "GameController.BtnRateLater";
  rate->SetActive(false);
  gc->rateDialog = rate;
  AddLayer(e, DialogPlace::RateDialog, "rateDialog", rate, [gc] { gc->BtnRateLater(); });
  return rate;
}

}  // namespace Scenes
