// The question the back key asks on the main menu before the game closes.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "menus/DialogPlace.h"
#include "menus/MenuController.h"
#include "platform/Engine.h"
#include "scene/Ui.h"
#include "scene/screens/PanelShells.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

SceneObject* BuildQuitDialog(Engine& e, const MainSceneParts& parts) {
  MenuController* menu = parts.menu;
  SceneObject* panel = nullptr;
  SceneObject* quit = DialogShell(e, "QuitDialog", 800, 520, &panel);
  Label(e, "Text", panel, {0, 110, 0}, "Quit Tessaro?", 64, Ink, true);
  // Staying is the wide, first choice: a second Escape by habit must not close the game.
  Ui::Button(e, "BtnStay", panel, {-150, -110, 0}, 280, 130, "MenuController.BtnStay", std::nullopt, "Stay", Teal, 56);
  Ui::Button(e, "BtnQuit", panel, {150, -110, 0}, 280, 130, "GameController.BtnExit", std::nullopt, "Quit", Coral, 56);
  quit->SetActive(false);
  menu->quitDialog = quit;
  AddLayer(e, DialogPlace::QuitDialog, "quitDialog", quit);
  return quit;
}

}  // namespace Scenes
