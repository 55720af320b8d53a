// The dialog that confirms a reset of all progress.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "menus/DialogPlace.h"
#include "menus/ResetProgress.h"
#include "platform/Engine.h"
#include "scene/Ui.h"
#include "scene/screens/PanelShells.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

// Builds the reset question hidden, hands it to the `ResetProgress` behaviour and registers it as
// a dialog layer, so that behaviour holds the dialog and answers both buttons.
SceneObject* BuildResetConfirmDialog(Engine& e, const MainSceneParts& parts) {
  SceneObject* panel = nullptr;
  SceneObject* confirm = DialogShell(e, "ResetConfirmDialog", 820, 600, &panel);
  Label(e, "Text", panel, {0, 160, 0}, "Reset all progress?", 56, Ink, true);
  Label(e, "Text2", panel, {0, 70, 0}, "Coins, levels and records are lost.", 40, InkSoft);
  // Centres 170 either side of the middle with a width of 300 leave a 40 gap between the two
  // buttons.
  Ui::Button(e, "BtnConfirm", panel, {-170, -140, 0}, 300, 130, "ResetProgress.BtnConfirmReset", std::nullopt, "Reset", Coral, 50);
  Ui::Button(e, "BtnCancel", panel, {170, -140, 0}, 300, 130, "ResetProgress.BtnCancelReset", std::nullopt, "Keep", Teal, 50);
  confirm->SetActive(false);
  parts.reset->confirmDialog = confirm;
  // The layer's callback outlives this call, so it captures a copy of the pointer, not the `parts`
  // reference; it runs the same cancel as Keep.
  ResetProgress* reset = parts.reset;
  AddLayer(e, DialogPlace::ResetConfirmDialog, "resetConfirmDialog", confirm, [reset] { reset->BtnCancelReset(); });
  return confirm;
}

}  // namespace Scenes
