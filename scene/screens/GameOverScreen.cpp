// The game-over card: try again or back to the levels.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "game/GameController.h"
#include "menus/DialogPlace.h"
#include "menus/MenuController.h"
#include "platform/Engine.h"
#include "scene/Ui.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

// Assembles the card under one full-canvas root, so toggling that root shows or hides backdrop and
// card together. Both `parts.gc` and `parts.menu` are dereferenced unchecked and must be set
// before the call: the first keeps the reason label, the second the root.
SceneObject* BuildGameOverScreen(Engine& e, const MainSceneParts& parts) {
  SceneObject* gameOver = Node(e, "GameoverMenu", nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  Panel(e, "Backdrop", gameOver, {0, 0, 0}, Ui::kCoverAll, Ui::kCoverAll, Dim, "rect");
  // Children are placed from the card's centre, so its 700 units run from 350 to -350.
  SceneObject* goCard = Panel(e, "Card", gameOver, {0, 0, 0}, 780, 700, Card);
  Label(e, "Title", goCard, {0, 220, 0}, "Game Over", 90, Coral, true);
  // Says which limit ran out.
  parts.gc->gameOverReason = Label(e, "Text", goCard, {0, 90, 0}, "Out of time or moves", 48, InkSoft);
  Ui::Button(e, "BtnReplay", goCard, {0, -70, 0}, 480, 140, "GameController.BtnReaload", std::nullopt, "Try again", Teal, 56);
  // Spans -175 to -305, 35 units under the replay button and 45 above the card's bottom edge.
  Ui::Button(e, "BtnLevels", goCard, {0, -240, 0}, 480, 130, "MenuController.BtnLevels", std::nullopt, "Levels", Slate, 52);
  gameOver->SetActive(false);
  parts.menu->GameoverMenu = gameOver;
  AddLayer(e, DialogPlace::GameOver, "gameOver", gameOver);
  return gameOver;
}

}  // namespace Scenes
