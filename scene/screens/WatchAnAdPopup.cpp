// The watch-an-advert popup: 300 coins for a rewarded video, over its own overlay.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "game/GameController.h"
#include "menus/DialogPlace.h"
#include "platform/Engine.h"
#include "scene/Ui.h"
#include "scene/screens/RewardEffects.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

SceneObject* BuildWatchAnAdPopup(Engine& e, const MainSceneParts& parts) {
  GameController* gc = parts.gc;
  // ---- the watch-an-advert popup over its overlay ----
  gc->Overlay = Panel(e, "WatchAnAdOverlay", nullptr, {0, 0, 0}, Ui::kCoverAll, Ui::kCoverAll, Dim, "rect");
  gc->Overlay->SetActive(false);
  SceneObject* adPopup = Panel(e, "WatchAnAdPopup", nullptr, {0, kRewardHidden, 0}, 820, 780, Card);
  Label(e, "Title", adPopup, {0, 280, 0}, "Free coins", 72, Ink, true);
  Icon(e, "Coin", adPopup, {-120, 120, 0}, 120, 120, "coin", Gold);
  Label(e, "Amount", adPopup, {60, 120, 0}, "300", 80, Color::Rgb(196, 140, 30), true, 0, 300);
  Label(e, "Text", adPopup, {0, 10, 0}, "Watch a short video to get them", 42, InkSoft, false, 0, 760);
  Ui::Button(e, "BtnConfirm", adPopup, {0, -130, 0}, 480, 130, "GameController.WatchAdConfirm", std::nullopt, "Watch",
             Teal, 56);
  Ui::Button(e, "BtnCancel", adPopup, {0, -290, 0}, 480, 100, "GameController.CancelWatchAnAd", std::nullopt, "No thanks",
             Slate, 44);
  // [0] out of view, then the two steps of the slide in: past the rest, and the rest.
  SceneObject* adRefs = Node(e, "WatchAnAdRefs", nullptr, {0, 0, 0});
  RewardRefs(e, adRefs, "WatchAnAdRef", {kRewardHidden, kRewardOvershoot, kRewardRest}, gc->watchAnAdPopup_Transforms);
  adPopup->SetActive(false);
  gc->watchAnAdPopup = adPopup;

  // Open while its overlay shows: the overlay goes as the popup starts to slide out.
  AddLayer(e, DialogPlace::WatchAnAdPopup, "watchAnAdPopup", adPopup, [gc] { gc->CancelWatchAnAd(); },
           [gc] { return gc->Overlay->ActiveSelf(); });
  return adPopup;
}

}  // namespace Scenes
