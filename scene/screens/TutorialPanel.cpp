// The feature tutorials' container; its panels come with the power-ups.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "aids/Tutorials.h"
#include "platform/Engine.h"
#include "scene/Ui.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

SceneObject* BuildTutorialPanel(Engine& e, const MainSceneParts& parts) {
  SceneObject* panel = Node(e, "TutorialPanel", nullptr, {0, 0, 0}, 10, 10);
  panel->SetActive(false);
  parts.tutorials->tutorialPanel = panel;
  return panel;
}

}  // namespace Scenes
