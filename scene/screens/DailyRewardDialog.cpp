// The daily reward's dialog: an empty place until the daily gift fills it.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "game/GameController.h"
#include "platform/Engine.h"
#include "scene/Ui.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

SceneObject* BuildDailyRewardDialog(Engine& e, const MainSceneParts& parts) {
  SceneObject* daily = Node(e, "DailyRewardDialog", nullptr, {0, 0, 0}, 10, 10);
  daily->SetActive(false);
  parts.gc->dailyRewardDialog = daily;
  return daily;
}

}  // namespace Scenes
