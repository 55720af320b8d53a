// The main menu: title, play, levels and settings, the coin badge and the sound toggle.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "game/GameController.h"
#include "menus/SoundsManager.h"
#include "platform/Engine.h"
#include "scene/Ui.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

SceneObject* BuildMainMenu(Engine& e, const MainSceneParts& parts) {
  GameController* gc = parts.gc;
  SceneObject* mainMenu = Node(e, "MainMenu", nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  // Menus are opaque: a board left behind never shows through.
  Panel(e, "Background", mainMenu, {0, 0, 0}, Ui::kCoverAll, Ui::kCoverAll, Backdrop, "rect", false);
  Label(e, "Title", mainMenu, {0, 560, 0}, "Tessaro", 170, Light, true);
  Label(e, "Subtitle", mainMenu, {0, 430, 0}, "slide every tile home", 46, Gold);
  Ui::Button(e, "BtnPlay", mainMenu, {0, 60, 0}, 460, 170, "GameController.BtnPlay", std::nullopt, "Play", Teal, 72);
  Ui::Button(e, "BtnLevels", mainMenu, {0, -150, 0}, 460, 140, "MenuController.ChangeMenu", 1, "Levels", Slate, 56);
  Ui::Button(e, "BtnSettings", mainMenu, {0, -340, 0}, 460, 140, "MenuController.SettingPanelOpen", std::nullopt,
             "Settings", Slate, 56);
  Ui::Button(e, "BtnShop", mainMenu, {0, -530, 0}, 460, 140, "MenuController.ShopPanelOpen", std::nullopt, "Shop", Slate, 56);
  SceneObject* coinBadge = Panel(e, "CoinBadge", mainMenu, {330, kTop - 90, 0}, 300, 96, Color::Rgb(40, 52, 66), "button", false);
  Icon(e, "Coin", coinBadge, {-100, 0, 0}, 64, 64, "coin", Gold);
  gc->txtCoins_M = Label(e, "txtCoins_M", coinBadge, {30, 0, 0}, "0", 48, Light, true, 0, 200);
  SceneObject* soundBtn = Ui::Button(e, "BtnSound", mainMenu, {-420, kTop - 90, 0}, 110, 110, "SoundsManager.BtnToggleSound",
                                     std::nullopt, "", Color::Rgb(40, 52, 66), 40, "circle");
  parts.sounds->iconSound = Icon(e, "IconSound", soundBtn, {0, 0, 0}, 70, 70, "sound", Light);
  parts.sounds->iconNoSound = Icon(e, "IconNoSound", soundBtn, {0, 0, 0}, 70, 70, "soundOff", InkSoft);
  // The daily reward's place on the main menu; its dialog comes with the daily gift.
  gc->btnDailyReward = Node(e, "BtnDailyReward", mainMenu, {-330, -620, 0}, 200, 200);
  gc->btnDailyReward->SetActive(false);
  return mainMenu;
}

}  // namespace Scenes
