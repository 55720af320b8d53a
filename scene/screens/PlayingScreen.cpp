// The playing screen over the board: back, undo and pause, the level's title and tasks, the coin and
// reward badges, the skip, bulb and shop buttons, the power-up widgets with the icons their drags
// carry, and the tap-to-shuffle overlay.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "aids/PowerUps.h"
#include "board/behaviours/InitializeLevel.h"
#include "game/BoardPar.h"
#include "board/behaviours/KeyboardPlay.h"
#include "game/GameController.h"
#include "menus/DialogPlace.h"
#include "menus/MenuController.h"
#include "scene/BulbControl.h"
#include "scene/MoveCounter.h"
#include "scene/TaskLines.h"
#include "platform/Engine.h"
#include "scene/Ui.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

namespace {
// A power-up widget, hidden until its power-up is in stock: the widget, its badge, and the stock
// text, which is returned (the text's grandparent is the widget).
// Dragging from the widget runs `drags` + "BeginDrag", "Drag" and "EndDrag" of the wallet.
SceneObject* PowerUpWidget(Engine& e, SceneObject* hud, const std::string& name, float x, const std::string& icon,
                           const std::string& drags) {
  SceneObject* w = Ui::Button(e, name, hud, {x, -kTop + 110, 0}, 130, 130, "", std::nullopt, "", Slate, 40, "circle");
  w->button->beginDragOperation = drags + "BeginDrag";
  w->button->dragOperation = drags + "Drag";
  w->button->endDragOperation = drags + "EndDrag";
  Icon(e, "Icon", w, {0, 0, 0}, 80, 80, icon, Light);
  SceneObject* badge = Panel(e, "Badge", w, {48, 48, 0}, 60, 60, Coral, "circle", false);
  SceneObject* txt = Label(e, "Count", badge, {0, 0, 0}, "0", 34, Light, true, 0, 60);
  w->SetActive(false);
  return txt;
}
}  // namespace

SceneObject* BuildPlayingScreen(Engine& e, const MainSceneParts& parts) {
  GameController* gc = parts.gc;
  SceneObject* hud = Node(e, "GameHud", nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  gc->BackBtnFinal = Ui::Button(e, "BtnBack", hud, {-440, kTop - 90, 0}, 120, 120, "MenuController.BtnBack", std::nullopt,
                                "", Slate, 40, "circle");
  Icon(e, "BackIcon", gc->BackBtnFinal, {0, 0, 0}, 70, 70, "back", Light);
  parts.menu->BackbtnFinal = gc->BackBtnFinal;
  SceneObject* pauseBtn = Ui::Button(e, "BtnPause", hud, {440, kTop - 90, 0}, 120, 120, "MenuController.ChangeMenu", 2, "",
                                     Slate, 40, "circle");
  Icon(e, "PauseIcon", pauseBtn, {0, 0, 0}, 64, 64, "pause", Light);
  // Between the title and the pause button; the keyboard's Ctrl+Z takes the same way.
  SceneObject* undoBtn = Ui::Button(e, "BtnUndo", hud, {300, kTop - 90, 0}, 110, 110, "KeyboardPlay.Undo", std::nullopt, "",
                                    Slate, 40, "circle");
  Icon(e, "UndoIcon", undoBtn, {0, 0, 0}, 70, 70, "undo", Light);
  parts.keyboard->undoButton = undoBtn;
  // Narrow enough to stay clear of the back button on the left and the undo button on the right:
  // a long title ("Tutorial No 1") shrinks to fit instead of running under the undo button.
  gc->levelTitle = Label(e, "levelTitle", hud, {0, kTop - 90, 0}, "", 68, Light, true, 0, 460);
  // Between the title and the tasks: the slides so far, and beside them the par or the target,
  // empty until the search has found one.
  parts.par->parText = Label(e, "parText", hud, {0, kTop - 152, 0}, "", 34, Color::Rgb(150, 166, 184), true, 0, 200);
  auto* counter = hud->AddBehaviour<MoveCounter>();
  counter->gameController = gc;
  counter->moves = Label(e, "playMoves", hud, {0, kTop - 152, 0}, "", 34, Light, true, 0, 200);
  counter->par = parts.par->parText;
  e.NameText("playMoves", counter->moves);
  // Beside the bulb, whose second tap bought it: which kind of move the mark is. Above it the
  // Shop button would cover it; the power-ups take the other side.
  parts.par->hintText = Label(e, "hintText", hud, {-250, -kTop + 110, 0}, "", 36, Gold, true, 0, 280);
  gc->levelTask1 = Label(e, "levelTask1", hud, {-250, kTop - 210, 0}, "", 46, Gold, true, 0, 480);
  gc->levelTask2 = Label(e, "levelTask2", hud, {250, kTop - 210, 0}, "", 46, Gold, true, 0, 480);
  gc->levelDesc = Label(e, "levelDesc", hud, {0, kTop - 290, 0}, "", 38, Color::Rgb(196, 206, 220), false, 0, 1000);
  auto* taskLines = hud->AddBehaviour<TaskLines>();
  taskLines->task = gc->levelTask1;
  taskLines->description = gc->levelDesc;
  SceneObject* coinBadge = Panel(e, "CoinBadge", hud, {-280, -kTop + 250, 0}, 260, 90, Color::Rgb(40, 52, 66), "button", false);
  Icon(e, "Coin", coinBadge, {-85, 0, 0}, 56, 56, "coin", Gold);
  gc->txtCoins = Label(e, "txtCoins", coinBadge, {25, 0, 0}, "0", 44, Light, true, 0, 170);
  Label(e, "Caption", coinBadge, {0, 70, 0}, "COINS", 28, Color::Rgb(150, 166, 184), true, 0, 260);
  gc->levelReward = Panel(e, "LevelReward", hud, {280, -kTop + 250, 0}, 260, 90, Color::Rgb(40, 52, 66), "button", false);
  Icon(e, "Coin", gc->levelReward, {-85, 0, 0}, 56, 56, "coin", Gold);
  SceneObject* rewardHolder = Node(e, "Reward", gc->levelReward, {25, 0, 0}, 170, 80);
  Label(e, "Text", rewardHolder, {0, 0, 0}, "", 44, Gold, true, 0, 170);
  Label(e, "Caption", gc->levelReward, {0, 70, 0}, "REWARD", 28, Color::Rgb(150, 166, 184), true, 0, 260);
  gc->btnSkipLevel = Ui::Button(e, "BtnSkip", hud, {-380, -kTop + 110, 0}, 220, 120, "GameController.BtnSkip", std::nullopt,
                                "Skip", Coral, 48);
  SceneObject* bulbHide = Ui::Button(e, "BtnBulb", hud, {0, -kTop + 110, 0}, 130, 130, "InitializeLevel.HideTiles",
                                     std::nullopt, "", Gold, 40, "circle");
  Icon(e, "BulbIcon", bulbHide, {0, 0, 0}, 80, 80, "bulb", Color::Rgb(90, 70, 20));
  SceneObject* bulbShow = Ui::Button(e, "BtnBulbBack", hud, {0, -kTop + 110, 0}, 130, 130, "InitializeLevel.ShowTiles",
                                     std::nullopt, "", Light, 40, "circle");
  Icon(e, "BulbIcon", bulbShow, {0, 0, 0}, 80, 80, "bulb", Gold);
  auto* bulb = e.Create("BulbControl")->AddBehaviour<BulbControl>();
  bulb->tilesContainer = parts.world.tiles;
  bulb->hideButton = bulbHide;
  bulb->showButton = bulbShow;
  bulb->par = parts.par;
  parts.powerUps->stoneBreakerTxt = PowerUpWidget(e, hud, "HammerWidget", 240, "hammer", "PowerUps.Hammer");
  parts.powerUps->portalTxt = PowerUpWidget(e, hud, "PortalWidget", 400, "portal", "PowerUps.Portal");
  parts.powerUps->hammerWidget = parts.powerUps->stoneBreakerTxt->Parent()->Parent();
  parts.powerUps->portalWidget = parts.powerUps->portalTxt->Parent()->Parent();
  Ui::Button(e, "BtnShop", hud, {0, -kTop + 250, 0}, 150, 90, "PowerUps.ShopPanelOpen", std::nullopt, "Shop", Teal, 40);
  gc->touchOverlay = Ui::Button(e, "TouchOverlay", hud, {0, 0, 0}, Engine::kCanvasWidth, 1300, "InitializeLevel.Shuffle",
                                std::nullopt, "", Color{0, 0, 0, 0}, 40, "none");
  SceneObject* tapPlate = Panel(e, "Plate", gc->touchOverlay, {0, -520, 0}, 560, 110, Color::Rgb(40, 52, 66, 0.9f), "button", false);
  Label(e, "Text", tapPlate, {0, 0, 0}, "Tap to shuffle", 52, Light, true, 0, 560);
  gc->touchOverlay->SetActive(false);
  for (int i = 0; i < 2; ++i) {
    // Two arrows either side of the bulb, pointing at it.
    SceneObject* p = Icon(e, "BulbPointer" + std::to_string(i), hud, {i == 0 ? -125.0f : 125.0f, -kTop + 110, 0}, 80, 80,
                          "arrow", Gold);
    p->localRotation = i == 0 ? -90.0f : 90.0f;
    p->SetActive(false);
    parts.init->bulbTutorial.push_back(p);
  }
  // Taps on tiles wait for the bulb until it has been tried once: the line says so.
  SceneObject* bulbLine = Panel(e, "BulbTutorialLine", hud, {0, -kTop + 420, 0}, 900, 96, Color::Rgb(40, 52, 66, 0.94f),
                                "button", false);
  Label(e, "Text", bulbLine, {0, 0, 0}, "Tap the bulb to see where every tile belongs", 40, Gold, true, 0, 860);
  bulbLine->SetActive(false);
  parts.init->bulbTutorial.push_back(bulbLine);
  parts.init->bulbButton = bulbHide;
  // The icons carried by a power-up drag, over everything else on the playing screen; they
  // take no input, so the drop is judged on the board below.
  parts.powerUps->hammerIcon = Icon(e, "HammerIcon", hud, {0, 0, 0}, 150, 150, "hammer", Light);
  parts.powerUps->portalIcon = Icon(e, "PortalIcon", hud, {0, 0, 0}, 150, 150, "portal", Light);
  parts.powerUps->hammerIcon->SetActive(false);
  parts.powerUps->portalIcon->SetActive(false);
  AddLayer(e, DialogPlace::GameHud, "gameHud", hud);
  AddLayer(e, DialogPlace::TouchOverlay, "touchOverlay", gc->touchOverlay);
  AddLayer(e, DialogPlace::UndoButton, "undoButton", parts.keyboard->undoButton);
  AddLayer(e, DialogPlace::BulbTutorialLine, "bulbTutorialLine", parts.init->bulbTutorial.back());
  AddLayer(e, DialogPlace::HammerWidget, "hammerWidget", parts.powerUps->stoneBreakerTxt->Parent()->Parent());
  AddLayer(e, DialogPlace::PortalWidget, "portalWidget", parts.powerUps->portalTxt->Parent()->Parent());
  AddLayer(e, DialogPlace::HammerIcon, "hammerIcon", parts.powerUps->hammerIcon);
  AddLayer(e, DialogPlace::PortalIcon, "portalIcon", parts.powerUps->portalIcon);
  return hud;
}

}  // namespace Scenes
