// The dialog shown after the last level: more puzzles are on the way.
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

// Fills a shared dialog shell with two lines and one button, then leaves it hidden and stored in
// the GameController for later use.
SceneObject* BuildMoreGamesDialog(Engine& e, const MainSceneParts& parts) {
  SceneObject* panel = nullptr;
  // `panel` is null until the shell sets it, so the labels and the button must come after this
  // call. They hang on the panel, while `more` is the root that is shown and hidden.
  SceneObject* more = DialogShell(e, "MoreGamesDialog", 820, 640, &panel);
  Label(e, "Text", panel, {0, 150, 0}, "You finished every level!", 52, Ink, true);
  Label(e, "Text2", panel, {0, 60, 0}, "More puzzles are on the way.", 42, InkSoft);
  Ui::Button(e, "BtnOtherGames", panel, {0, -120, 0}, 520, 140, "GameController.BtnOtherGames", std::nullopt, "Other games",
             Teal, 52);
  more->SetActive(false);
  parts.gc->moreGamesDialog = more;
  AddLayer(e, DialogPlace::MoreGamesDialog, "moreGamesDialog", more);
  return more;
}

}  // namespace Scenes
