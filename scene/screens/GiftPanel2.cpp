// The timed gift's second panel: the drawn gift appears, is paid and highlighted by itself.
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

SceneObject* BuildGiftPanel2(Engine& e, const MainSceneParts& parts) {
  GiftsController* gifts = parts.gifts;
  SceneObject* card = nullptr;
  // ---- the second gift panel: the gift is drawn and paid by itself ----
  SceneObject* panel2 = RewardShell(e, "GiftPanel2", 860, 1000, &card);
  Label(e, "Title", card, {0, 400, 0}, "Opening your gift...", 64, Ink, true);
  Icon(e, "Box", card, {0, 90, 0}, 260, 260, "giftOpen", Coral);
  const char* pics[3] = {"hammer", "portal", "coin"};
  for (int i = 0; i < 3; ++i) {
    SceneObject* p = Icon(e, std::string("Gift_") + pics[i], card, {0, 230, 0}, 180, 180, pics[i], Light);
    p->SetActive(false);
    gifts->GiftNo2.push_back(p);
  }
  // Each icon: child 0 its picture, child 1 its caption, then its highlight (child 2 of the
  // coins, which holds the amount; child 3 of the others, after a spare child 2).
  auto giftIcon = [&](const std::string& name, float x, const std::string& pic, const std::string& caption) {
    SceneObject* icon = Panel(e, name, card, {x, -220, 0}, 220, 260, CardShade, "panel", false);
    Icon(e, "Picture", icon, {0, 30, 0}, 120, 120, pic, Light);
    Label(e, "Caption", icon, {0, -80, 0}, caption, 36, InkSoft, true, 0, 220);
    return icon;
  };
  gifts->HammerIconGiftScreen = giftIcon("HammerIcon", -250, "hammer", "Hammer");
  gifts->PortalIconGiftScreen = giftIcon("PortalIcon", 0, "portal", "Portal");
  gifts->CoinsIconGiftScreen = giftIcon("CoinsIcon", 250, "coin", "50-100");
  for (SceneObject* icon : {gifts->HammerIconGiftScreen, gifts->PortalIconGiftScreen}) {
    Node(e, "Spare", icon, {0, 0, 0}, 10, 10);
    SceneObject* hl = Icon(e, "Highlight", icon, {0, 110, 0}, 90, 90, "star", Gold);
    hl->SetActive(false);
  }
  SceneObject* amount = Label(e, "Amount", gifts->CoinsIconGiftScreen, {0, 150, 0}, "", 56, Color::Rgb(196, 140, 30), true, 0, 220);
  amount->SetActive(false);
  Label(e, "Text", card, {0, -420, 0}, "Gifts grow with the power-ups you have met", 34, InkSoft, false, 0, 800);
  gifts->Confetti = RewardConfetti(e, panel2, {0, 700, 0});
  gifts->GiftPanel2 = panel2;
  panel2->SetActive(false);
  // Its timed payment still runs when the back key hides it; only the panel goes.
  AddLayer(e, DialogPlace::GiftPanel2, "giftPanel2", panel2);

  return panel2;
}

}  // namespace Scenes
