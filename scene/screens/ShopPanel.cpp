// The shop: its sliding panel and the "out of power-ups" sheet that drops from above. Their buy
// buttons come with the power-ups.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "aids/PowerUps.h"
#include "menus/MenuController.h"
#include "platform/Engine.h"
#include "scene/Ui.h"
#include "scene/screens/PanelShells.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

SceneObject* BuildShopPanel(Engine& e, const MainSceneParts& parts) {
  MenuController* menu = parts.menu;
  SceneObject* shopSheet = nullptr;
  SceneObject* shop = SlidingPanel(e, "ShopPanel", 1000, "Shop", "MenuController.ShopPanelClose",
                                   menu->ShopgpanelTweeningRef, &shopSheet);
  menu->ShopPanel = shop;
  parts.powerUps->ShopPanel = shop;
  parts.powerUps->ShopgpanelTweeningRef = menu->ShopgpanelTweeningRef;
  SceneObject* shopFinalBg = Panel(e, "ShopSheetBg", nullptr, {0, 0, 0}, Engine::kCanvasWidth * 2, Engine::kCanvasHeight * 2, Dim, "rect");
  shopFinalBg->SetActive(false);
  SceneObject* shopFinal = Panel(e, "ShopSheet", nullptr, {0, 1500, 0}, 900, 700, Card);
  SceneObject* shopTop = Panel(e, "TopBar", shopFinal, {0, 300, 0}, 900, 100, Slate, "panel", false);
  Label(e, "Title", shopTop, {0, 0, 0}, "Out of power-ups", 52, Light, true);
  Ui::Button(e, "BtnClose", shopFinal, {0, -230, 0}, 300, 110, "MenuController.CloseShopPanelFinal", std::nullopt, "Close",
             Slate, 48);
  shopTop->SetActive(false);
  menu->ShopPanelFinal = shopFinal;
  menu->ShopPanelFinalTopBar = shopTop;
  menu->ShopPanelFinalBg = shopFinalBg;
  menu->shopPanelFinalPos = {Node(e, "ShopSheetClosed", nullptr, {0, 1500, 0}), Node(e, "ShopSheetOpen", nullptr, {0, 100, 0})};
  return shop;
}

}  // namespace Scenes
