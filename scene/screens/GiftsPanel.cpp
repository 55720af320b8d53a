// The timed gift's first panel: a sheet that slides in with three fixed gifts to choose from.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "menus/DialogPlace.h"
#include "rewards/GiftsController.h"
#include "platform/Engine.h"
#include "scene/Ui.h"
#include "scene/screens/RewardEffects.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

// Builds the sheet and hands its movable and switchable pieces to the GiftsController, which must
// be set in `parts`. The popup starts at the hidden height, and the reference nodes give the
// controller the heights to slide it between. Root and popup are stored separately, since the
// backdrop belongs to the root and stays put while the popup moves.
SceneObject* BuildGiftsPanel(Engine& e, const MainSceneParts& parts) {
  GiftsController* gifts = parts.gifts;
  // ---- the first gift panel: choose one of three gifts ----
  SceneObject* panel1 = Node(e, "GiftsPanel", nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  Panel(e, "Backdrop", panel1, {0, 0, 0}, Ui::kCoverAll, Ui::kCoverAll, Dim, "rect");
  SceneObject* popup = Panel(e, "Popup", panel1, {0, kRewardHidden, 0}, 860, 800, Card);
  Label(e, "Title", popup, {0, 310, 0}, "Your free gift", 76, Ink, true);
  Label(e, "Text", popup, {0, 230, 0}, "Pick one", 44, InkSoft);
  const Color wraps[3] = {Coral, Teal, Color::Rgb(140, 110, 200)};
  for (int i = 0; i < 3; ++i) {
    SceneObject* p = Icon(e, "GiftNo" + std::to_string(i), popup, {0, 70, 0}, 200, 200, "giftBox", wraps[i]);
    // All three boxes share one spot and start hidden, so showing two at once would overlap them.
    // Their index in `GiftNo` also fixes the wrap colour: 0 coral, 1 teal, 2 purple.
    p->SetActive(false);
    gifts->GiftNo.push_back(p);
  }
  // The number before the caption is the argument for getGift: 0 coins, 1 hammer, 2 portal. The
  // captions are fixed text, so a changed amount has to be changed here too.
  Ui::Button(e, "BtnCoins", popup, {0, -120, 0}, 560, 130, "GiftsController.getGift", 0, "200 coins", Gold, 52);
  gifts->hammerGameobject = Ui::Button(e, "BtnHammer", popup, {-150, -280, 0}, 260, 120, "GiftsController.getGift", 1,
                                       "1 hammer", Slate, 44);
  gifts->portalGameobject = Ui::Button(e, "BtnPortal", popup, {150, -280, 0}, 260, 120, "GiftsController.getGift", 2,
                                       "1 portal", Slate, 44);
  gifts->GiftPanelCloseBtn = Ui::Button(e, "BtnClose", popup, {360, 330, 0}, 100, 100, "GiftsController.PanelClose",
                                        std::nullopt, "X", Slate, 50, "circle");
  RewardRefs(e, panel1, "GiftPanelRef", {kRewardHidden, kRewardRest, kRewardOvershoot}, gifts->giftpanelTweeningRef);
  gifts->GiftsPanel = panel1;
  gifts->giftPanelPopup = popup;
  panel1->SetActive(false);

  // The lambda runs the same PanelClose as the X button. It copies the controller pointer, because
  // the local variable ends with this function.
  AddLayer(e, DialogPlace::GiftsPanel, "giftsPanel", panel1, [gifts] { gifts->PanelClose(); });
  return panel1;
}

}  // namespace Scenes
