// The start scene: the title over the backdrop while the main scene loads.
#include "game/LoadMainScene.h"
#include "menus/DialogPlace.h"
#include "platform/Engine.h"
#include "scene/Scenes.h"
#include "scene/Ui.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

void BuildStartScene(Engine& e) {
  SceneObject* root = Panel(e, "StartScreen", nullptr, {0, 0, 0}, Ui::kCoverAll, Ui::kCoverAll, Backdrop,
                            "rect", false);
  Label(e, "Title", root, {0, 120, 0}, "Tessaro", 170, Light, true);
  Label(e, "Subtitle", root, {0, -20, 0}, "slide every tile home", 48, Gold);
  AddLayer(e, DialogPlace::StartScreen, "startScreen", root);
  SceneObject* loader = e.Create("LoadMainScene");
  loader->AddBehaviour<LoadMainScene>();
}

}  // namespace Scenes
