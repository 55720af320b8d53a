// The shop: its sliding panel and the "out of power-ups" sheet that drops from above, each with
// a buy button for one hammer and one portal, and the counts they change.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "aids/PowerUps.h"
#include "menus/DialogPlace.h"
#include "menus/MenuController.h"
#include "platform/Engine.h"
#include "scene/BuyButtons.h"
#include "scene/Ui.h"
#include "scene/screens/PanelShells.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

namespace {
struct ShopRow {
  SceneObject* count = nullptr;  // the stock's text
  SceneObject* buy = nullptr;    // the buy button
};

// The purchase animation: the power-up with a "+1", popped over the shop for a second.
SceneObject* Bought(Engine& e, const std::string& name, const std::string& icon) {
  SceneObject* b = Node(e, name, nullptr, {0, 560, 0}, 300, 200);
  Panel(e, "Plate", b, {0, 0, 0}, 300, 170, Color::Rgb(40, 52, 66, 0.92f), "panel", false);
  Icon(e, "Icon", b, {-60, 0, 0}, 120, 120, icon, Light);
  Label(e, "Text", b, {70, 0, 0}, "+1", 70, Gold, true, 0, 140);
  b->SetActive(false);
  return b;
}

// One power-up on a shop page: its picture and stock, a line saying what it does, and the buy
// button with the price.
ShopRow Row(Engine& e, SceneObject* parent, const std::string& name, float y, float w, const std::string& icon,
            const std::string& title, const std::string& line, const std::string& buyOp, int price) {
  ShopRow r;
  SceneObject* row = Panel(e, name, parent, {0, y, 0}, w, 200, CardShade, "panel", false);
  Icon(e, "Icon", row, {-w / 2 + 110, 0, 0}, 130, 130, icon, Light);
  SceneObject* badge = Panel(e, "Badge", row, {-w / 2 + 165, -55, 0}, 64, 64, Coral, "circle", false);
  r.count = Label(e, "Count", badge, {0, 0, 0}, "0", 34, Light, true, 0, 64);
  // Left-aligned texts start at their rectangle's left edge, just right of the picture.
  Label(e, "Title", row, {-w / 2 + 420, 38, 0}, title, 50, Ink, true, -1, 420);
  Label(e, "Line", row, {-w / 2 + 420, -30, 0}, line, 32, InkSoft, false, -1, 420);
  r.buy = Ui::Button(e, "BtnBuy", row, {w / 2 - 130, 0, 0}, 210, 110, buyOp, std::nullopt, std::to_string(price), Teal, 50);
  r.buy->Child(0)->localPosition = {25, 0, 0};
  Icon(e, "Coin", r.buy, {-55, 0, 0}, 50, 50, "coin", Gold);
  return r;
}
}  // namespace

SceneObject* BuildShopPanel(Engine& e, const MainSceneParts& parts) {
  MenuController* menu = parts.menu;
  PowerUps* pu = parts.powerUps;
  SceneObject* shopSheet = nullptr;
  SceneObject* shop = SlidingPanel(e, "ShopPanel", 1000, "Shop", "MenuController.ShopPanelClose",
                                   menu->ShopgpanelTweeningRef, &shopSheet);
  menu->ShopPanel = shop;
  pu->ShopPanel = shop;
  pu->ShopgpanelTweeningRef = menu->ShopgpanelTweeningRef;
  auto* buttons = e.Create("BuyButtons")->AddBehaviour<BuyButtons>();
  ShopRow hammer = Row(e, shopSheet, "Hammer", 150, 760, "hammer", "Hammer", "breaks a stone",
                       "PowerUps.BuyHammer", pu->hammerCost);
  ShopRow portal = Row(e, shopSheet, "Portal", -100, 760, "portal", "Portal", "moves any tile",
                       "PowerUps.BuyPortal", pu->portalCost);
  pu->stoneBreakerTxt2 = hammer.count;
  pu->portalTxt2 = portal.count;
  Label(e, "Hint", shopSheet, {0, -300, 0}, "Drag a power-up from the playing screen onto the board.", 32, InkSoft, false, 0, 760);

  // The rewards reachable from the shop: the first gift panel and free coins.
  Ui::Button(e, "BtnFreeGift", shopSheet, {-200, -410, 0}, 340, 110, "GiftsController.OpenGiftsPanel", std::nullopt,
             "Free gift", Coral, 46);
  Ui::Button(e, "BtnWatchAnAd", shopSheet, {200, -410, 0}, 340, 110, "GameController.BtnWatchAnAd", std::nullopt,
             "+300 coins", Teal, 46);
  SceneObject* shopFinalBg = Panel(e, "ShopSheetBg", nullptr, {0, 0, 0}, Ui::kCoverAll, Ui::kCoverAll, Dim, "rect");
  shopFinalBg->SetActive(false);
  // Parked well above the canvas: a tall window shows more than the canvas above and below it.
  constexpr float kParked = Engine::kCanvasHeight + 700;
  SceneObject* shopFinal = Panel(e, "ShopSheet", nullptr, {0, kParked, 0}, 900, 760, Card);
  SceneObject* shopTop = Panel(e, "TopBar", shopFinal, {0, 330, 0}, 900, 100, Slate, "panel", false);
  Label(e, "Title", shopTop, {0, 0, 0}, "Out of power-ups", 52, Light, true);
  ShopRow hammer3 = Row(e, shopFinal, "Hammer", 160, 820, "hammer", "Hammer", "breaks a stone",
                        "PowerUps.BuyHammer", pu->hammerCost);
  ShopRow portal3 = Row(e, shopFinal, "Portal", -60, 820, "portal", "Portal", "moves any tile",
                        "PowerUps.BuyPortal", pu->portalCost);
  pu->stoneBreakerTxt3 = hammer3.count;
  pu->portalTxt3 = portal3.count;
  Ui::Button(e, "BtnClose", shopFinal, {0, -270, 0}, 300, 110, "MenuController.CloseShopPanelFinal", std::nullopt, "Close",
             Slate, 48);
  shopTop->SetActive(false);
  buttons->buttons = {{hammer.buy, &pu->hammerCost}, {portal.buy, &pu->portalCost},
                      {hammer3.buy, &pu->hammerCost}, {portal3.buy, &pu->portalCost}};
  // Over both shop pages, wherever the purchase was made.
  pu->HammerAnim = Bought(e, "HammerBought", "hammer");
  pu->PortalAnim = Bought(e, "PortalBought", "portal");
  menu->ShopPanelFinal = shopFinal;
  menu->ShopPanelFinalTopBar = shopTop;
  menu->ShopPanelFinalBg = shopFinalBg;
  menu->shopPanelFinalPos = {Node(e, "ShopSheetClosed", nullptr, {0, kParked, 0}), Node(e, "ShopSheetOpen", nullptr, {0, 100, 0})};
  // The sliding panel is open while its backdrop shows, as the settings are.
  AddLayer(e, DialogPlace::ShopPanel, "shopPanel", shop->Child(0), [menu] { menu->ShopPanelClose(); },
           [shop] { return shop->ActiveSelf() && shop->Child(0)->ActiveSelf(); });
  AddLayer(e, DialogPlace::ShopSheet, "shopSheet", shopFinalBg, [menu] { menu->CloseShopPanelFinal(); });
  AddLayer(e, DialogPlace::HammerBought, "hammerBought", pu->HammerAnim);
  AddLayer(e, DialogPlace::PortalBought, "portalBought", pu->PortalAnim);
  // Why a drop or a purchase did nothing, for a moment, over the playing screen and the shop
  // alike; it takes no input.
  pu->missLine = Panel(e, "PowerUpLine", nullptr, {0, 720, 0}, 860, 96, Color::Rgb(40, 52, 66, 0.94f), "button", false);
  Label(e, "Text", pu->missLine, {0, 0, 0}, "", 40, Gold, true, 0, 820);
  pu->missLine->SetActive(false);
  AddLayer(e, DialogPlace::PowerUpLine, "powerUpLine", pu->missLine);
  return shop;
}

}  // namespace Scenes
