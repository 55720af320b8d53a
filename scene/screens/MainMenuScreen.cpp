// The main menu: title, continue, play, levels and settings, the coin badge, the sound toggle
// and the buttons of the rewards.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "game/GameController.h"
#include "menus/DialogPlace.h"
#include "menus/SoundsManager.h"
#include "persistence/ContinueLevel.h"
#include "rewards/GiftsController.h"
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
  // Shown while a half-played board is stored.
  SceneObject* continueBtn = Ui::Button(e, "BtnContinue", mainMenu, {0, 250, 0}, 560, 120, "GameController.BtnContinue",
                                        std::nullopt, "Continue level", Coral, 52);
  continueBtn->SetActive(false);
  parts.continues->continueButton = continueBtn;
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
  // Where the game offers one (a browser's page): a phone has no other way to fullscreen. It sits
  // under the top row, which the daily board's button fills.
  if (e.App().FullscreenButton())
    Ui::Button(e, "BtnFullscreen", mainMenu, {0, kTop - 215, 0}, 250, 90, "AppServices.ToggleFullscreen",
               std::nullopt, "Full screen", Color::Rgb(40, 52, 66), 34);
  // The rewards: the daily reward, free coins, and the timed gift with its countdown.
  SceneObject* giftBtn = Ui::Button(e, "BtnGift", mainMenu, {330, -770, 0}, 190, 190, "GiftsController.OpenGiftsPanel2",
                                    std::nullopt, "", Coral, 40, "circle");
  parts.gifts->timeText = Label(e, "Countdown", giftBtn, {0, 0, 0}, "", 56, Light, true, 0, 180);
  // Two lines, minutes over seconds: the text box holds both at full size.
  parts.gifts->timeText->rect->height = 56 * 2.6f;
  parts.gifts->giftImage = Icon(e, "GiftImage", giftBtn, {0, 6, 0}, 140, 140, "giftBox", Light);
  Label(e, "Caption", giftBtn, {0, -125, 0}, "FREE GIFT", 30, Gold, true, 0, 260);

  gc->btnDailyReward = Ui::Button(e, "BtnDailyReward", mainMenu, {-330, -770, 0}, 190, 190, "GameController.DailyRewardHandler",
                                  std::nullopt, "", Teal, 40, "circle");
  Icon(e, "Icon", gc->btnDailyReward, {0, 4, 0}, 130, 130, "calendar", Light);
  Label(e, "Caption", gc->btnDailyReward, {0, -125, 0}, "DAILY REWARD", 30, Gold, true, 0, 300);

  SceneObject* freeCoins = Ui::Button(e, "BtnWatchAnAd", mainMenu, {0, -770, 0}, 300, 130, "GameController.BtnWatchAnAd",
                                      std::nullopt, "", Gold, 40);
  Icon(e, "Coin", freeCoins, {-95, 0, 0}, 70, 70, "coin", Light);
  Label(e, "Text", freeCoins, {40, 0, 0}, "+300", 50, Color::Rgb(90, 60, 10), true, 0, 200);
  Label(e, "Caption", freeCoins, {0, -120, 0}, "FREE COINS", 30, Gold, true, 0, 300);

  AddLayer(e, DialogPlace::MainMenu, "mainMenu", mainMenu);
  AddLayer(e, DialogPlace::ContinueButton, "continueButton", parts.continues->continueButton);
  return mainMenu;
}

}  // namespace Scenes
