// The pause card: resume, levels, home.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "menus/DialogPlace.h"
#include "platform/Engine.h"
#include "scene/Ui.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

// Builds the card from fixed text and buttons bound by operation name, so no controller is wired
// and the second parameter stays unnamed. Unlike the game-over root, this one is returned still
// active.
SceneObject* BuildPauseScreen(Engine& e, const MainSceneParts&) {
  SceneObject* pause = Node(e, "PausePanel", nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  Panel(e, "Backdrop", pause, {0, 0, 0}, Ui::kCoverAll, Ui::kCoverAll, Dim, "rect");
  SceneObject* pauseCard = Panel(e, "Card", pause, {0, 0, 0}, 760, 860, Card);
  Label(e, "Title", pauseCard, {0, 300, 0}, "Paused", 84, Ink, true);
  Ui::Button(e, "BtnResume", pauseCard, {0, 110, 0}, 480, 140, "MenuController.BtnResume", std::nullopt, "Resume", Teal, 60);
  // The buttons are 140 tall and 180 apart, leaving gaps of 40; the last ends at -320, above the
  // card's edge at -430.
  Ui::Button(e, "BtnLevels", pauseCard, {0, -70, 0}, 480, 140, "MenuController.BtnLevels", std::nullopt, "Levels", Slate, 56);
  Ui::Button(e, "BtnHome", pauseCard, {0, -250, 0}, 480, 140, "MenuController.BtnHome", std::nullopt, "Home", Slate, 56);
  AddLayer(e, DialogPlace::Pause, "pause", pause);
  return pause;
}

}  // namespace Scenes
