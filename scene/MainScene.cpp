// The content of the start scene and of the main scene: every screen, panel, dialog and
// behaviour, with the references and tuning values the behaviours expect.
#include <cmath>
#include <string>

#include "aids/CoinsScript.h"
#include "aids/PowerUps.h"
#include "aids/Tutorial_M.h"
#include "aids/Tutorials.h"
#include "board/behaviours/InitializeLevel.h"
#include "board/logic/LevelCatalogue.h"
#include "game/GameController.h"
#include "game/GameEffects.h"
#include "game/LoadMainScene.h"
#include "menus/FocusPause.h"
#include "menus/MenuController.h"
#include "menus/MessageLOG.h"
#include "menus/ResetProgress.h"
#include "menus/SoundsManager.h"
#include "persistence/CountSteps.h"
#include "platform/Engine.h"
#include "scene/BoardTemplates.h"
#include "scene/BulbControl.h"
#include "scene/CompleteCard.h"
#include "scene/IdleHand.h"
#include "scene/LevelListLook.h"
#include "scene/Scenes.h"
#include "scene/Ui.h"
#include "services/Ads_Controller.h"
#include "services/AdmobAds.h"
#include "services/MyGameAnalytics.h"
#include "services/NotificationController.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

namespace {
constexpr int kMaxLevel = 100;
constexpr float kTop = Engine::kCanvasHeight / 2;
constexpr float kLevelRowHeight = 230;
constexpr int kLevelColumns = 4;

SceneObject* DialogShell(Engine& e, const std::string& name, float w, float h, SceneObject** panelOut) {
  // Child 0 the backdrop, child 1 the panel.
  SceneObject* d = Node(e, name, nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  Panel(e, "Backdrop", d, {0, 0, 0}, Engine::kCanvasWidth * 2, Engine::kCanvasHeight * 2, Dim, "rect");
  *panelOut = Panel(e, "Panel", d, {0, 0, 0}, w, h, Card);
  return d;
}

// A sliding panel: child 0 the backdrop (hidden until it opens), child 1 the sheet, which rests
// below the screen; `refs` receives the hidden, resting and overshoot heights.
SceneObject* SlidingPanel(Engine& e, const std::string& name, float sheetHeight, const std::string& title,
                          const std::string& closeOp, std::vector<SceneObject*>& refs, SceneObject** sheetOut) {
  constexpr float kHidden = -1600, kRest = 0, kOvershoot = 60;
  SceneObject* panel = Node(e, name, nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  Panel(e, "Backdrop", panel, {0, 0, 0}, Engine::kCanvasWidth * 2, Engine::kCanvasHeight * 2, Dim, "rect")->SetActive(false);
  SceneObject* sheet = Panel(e, "Sheet", panel, {0, kHidden, 0}, 860, sheetHeight, Card);
  float top = sheetHeight / 2;
  Label(e, "Title", sheet, {0, top - 120, 0}, title, 76, Ink, true);
  Ui::Button(e, "BtnClose", sheet, {360, top - 110, 0}, 100, 100, closeOp, std::nullopt, "X", Slate, 50, "circle");
  for (float y : {kHidden, kRest, kOvershoot}) refs.push_back(Node(e, name + "Ref", panel, {0, y, 0}));
  *sheetOut = sheet;
  return panel;
}

void NameTexts(Engine& e, GameController* gc) {
  e.NameText("levelTitle", gc->levelTitle);
  e.NameText("levelTask1", gc->levelTask1);
  e.NameText("levelTask2", gc->levelTask2);
  e.NameText("levelDesc", gc->levelDesc);
  e.NameText("txtCoins", gc->txtCoins);
  e.NameText("txtCoins_M", gc->txtCoins_M);
  for (size_t i = 0; i < gc->txtCoins_M2.size(); ++i) e.NameText("txtCoins_M2[" + std::to_string(i) + "]", gc->txtCoins_M2[i]);
  e.NameText("MovesCountText", gc->MovesCountText);
  e.NameText("textLvltxt", gc->textLvltxt);
}
}  // namespace

void BuildStartScene(Engine& e) {
  SceneObject* root = Panel(e, "StartScreen", nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight, Backdrop,
                            "rect", false);
  Label(e, "Title", root, {0, 120, 0}, "Tessaro", 170, Light, true);
  Label(e, "Subtitle", root, {0, -20, 0}, "slide every tile home", 48, Gold);
  e.NamePanel("startScreen", root);
  SceneObject* loader = e.Create("LoadMainScene");
  loader->AddBehaviour<LoadMainScene>();
}

void BuildMainScene(Engine& e) {
  // The message log and the notification controller come first: their instance fields are
  // set before any other start-up runs.
  SceneObject* logText = Label(e, "MessageLog", nullptr, {0, -900, 0}, "", 22, InkSoft, false, -1, 1000);
  logText->SetActive(false);
  auto* log = e.Create("MessageLOG")->AddBehaviour<MessageLOG>();
  log->_txtMessageLog = logText;
  e.Create("NotificationController")->AddBehaviour<NotificationController>();

  // ---- world: board containers, hint arrows, pointers, effects ----
  SceneObject* tilesContainer = e.Create("Tiles");
  SceneObject* bgTilesContainer = e.Create("BgTiles");
  SceneObject* ground = e.Create("Ground");
  SceneObject* hint = e.Create("HintObject");
  // Six arrows, one over each neighbour of the empty cell, pointing at it. The marker is
  // scaled down as a whole: the hint resets each arrow's own scale when it restarts them.
  hint->localScale = {0.4f, 0.4f, 1};
  const Vec3 neighbours[6] = {{1, 0}, {-1, 0}, {0.5f, -0.86f}, {-0.5f, -0.86f}, {0.5f, 0.86f}, {-0.5f, 0.86f}};
  for (int i = 0; i < 6; ++i) {
    SceneObject* arrow = e.Create("Arrow" + std::to_string(i), hint);
    arrow->sprite = SpriteRenderer{"arrow", Gold, 5};
    const Vec3 d = neighbours[i];
    arrow->localPosition = {d.x * 1.7f, d.y * 1.7f, -0.1f};
    arrow->localRotation = std::atan2(-d.y, -d.x) * 57.29578f - 90.0f;
  }
  hint->SetActive(false);
  SceneObject* hand = e.Create("HandPointer");
  hand->sprite = SpriteRenderer{"hand", Light, 8};
  hand->localScale = {0.6f, 0.6f, 1};
  hand->AddBehaviour<IdleHand>();
  hand->SetActive(false);
  SceneObject* t1Hand = e.Create("TutorialHand");
  t1Hand->sprite = SpriteRenderer{"hand", Light, 9};
  t1Hand->localScale = {0.8f, 0.8f, 1};
  SceneObject* t2Hand = e.Create("TutorialHand2", t1Hand);
  SceneObject* midImg = e.Create("TutorialHighlight");
  midImg->sprite = SpriteRenderer{"highlight", Color::Rgb(255, 230, 140, 0.6f), 4};
  SceneObject* splashes = e.Create("Splashes");
  splashes->particles = ParticleEmitter{};
  splashes->particles->kind = "splash";
  splashes->particles->palette = {Teal, Gold, Light};
  splashes->particles->speed = 2.5f;
  splashes->SetActive(false);
  SceneObject* levelSetEffect = e.Create("LevelSetEffect");
  levelSetEffect->particles = ParticleEmitter{};
  levelSetEffect->particles->kind = "stars";
  levelSetEffect->particles->palette = {Gold, Light};
  levelSetEffect->particles->emitOnEnable = 40;
  levelSetEffect->particles->speed = 5;
  levelSetEffect->particles->lifetime = 1.4f;
  levelSetEffect->SetActive(false);

  // ---- behaviours ----
  auto* gc = e.Create("GameController")->AddBehaviour<GameController>();
  auto* menu = e.Create("MenuController")->AddBehaviour<MenuController>();
  auto* init = e.Create("InitializeLevel")->AddBehaviour<InitializeLevel>();
  auto* powerUps = e.Create("PowerUps")->AddBehaviour<PowerUps>();
  auto* countSteps = e.Create("CountSteps")->AddBehaviour<CountSteps>();
  auto* tutorial = e.Create("Tutorial_M")->AddBehaviour<Tutorial_M>();
  auto* tutorials = e.Create("Tutorials")->AddBehaviour<Tutorials>();
  auto* effects = e.Create("GameEffects")->AddBehaviour<GameEffects>();
  auto* sounds = e.Create("SoundsManager")->AddBehaviour<SoundsManager>();
  e.Create("MyGameAnalytics")->AddBehaviour<MyGameAnalytics>();
  // The advert services: this desktop build has no ad networks, so both answer "nothing ready".
  e.Create("Ads_Controller")->AddBehaviour<Ads_Controller>();
  e.Create("AdmobAds")->AddBehaviour<AdmobAds>();
  auto* reset = e.Create("ResetProgress")->AddBehaviour<ResetProgress>();

  gc->initializer = init;
  gc->countSteps = countSteps;
  gc->powerUps = powerUps;
  gc->tutorials = tutorials;
  gc->gameEffects = effects;
  gc->hintObject = hint;
  gc->groundObject = ground;
  gc->StarthandMoveanim = hand;
  gc->levelSetParticleEffect = levelSetEffect;
  gc->MAX_LEVEL = kMaxLevel;
  gc->randomLevels.assign(boardlogic::kDefaultRandomLevels.begin(), boardlogic::kDefaultRandomLevels.end());
  gc->timeForUser = 5;
  gc->alphaTime = 1;
  gc->Settingtweenpeed = 0.1f;
  effects->particleSplashes = splashes;
  init->tilesContainer = tilesContainer;
  init->bgTilesContainer = bgTilesContainer;
  init->hexTileObj = BoardTemplates::HexTile;
  init->bgTileObj = BoardTemplates::BgTile;
  init->gameController = gc;
  tutorial->T1Hand = t1Hand;
  tutorial->T2Hand = t2Hand;
  tutorial->MidImg = midImg;
  tutorial->t1Hand_YPos = 0.35f;
  menu->gameController = gc;

  // ---- main menu ----
  SceneObject* mainMenu = Node(e, "MainMenu", nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  // Menus are opaque: a board left behind never shows through.
  Panel(e, "Background", mainMenu, {0, 0, 0}, Engine::kCanvasWidth * 2, Engine::kCanvasHeight * 2, Backdrop, "rect", false);
  Label(e, "Title", mainMenu, {0, 560, 0}, "Tessaro", 170, Light, true);
  Label(e, "Subtitle", mainMenu, {0, 430, 0}, "slide every tile home", 46, Gold);
  Ui::Button(e, "BtnPlay", mainMenu, {0, 60, 0}, 460, 170, "GameController.BtnPlay", std::nullopt, "Play", Teal, 72);
  Ui::Button(e, "BtnLevels", mainMenu, {0, -150, 0}, 460, 140, "MenuController.ChangeMenu", 1, "Levels", Slate, 56);
  Ui::Button(e, "BtnSettings", mainMenu, {0, -340, 0}, 460, 140, "MenuController.SettingPanelOpen", std::nullopt,
         "Settings", Slate, 56);
  SceneObject* coinBadgeM = Panel(e, "CoinBadge", mainMenu, {330, kTop - 90, 0}, 300, 96, Color::Rgb(40, 52, 66), "button", false);
  Icon(e, "Coin", coinBadgeM, {-100, 0, 0}, 64, 64, "coin", Gold);
  gc->txtCoins_M = Label(e, "txtCoins_M", coinBadgeM, {30, 0, 0}, "0", 48, Light, true, 0, 200);
  SceneObject* soundBtn = Ui::Button(e, "BtnSound", mainMenu, {-420, kTop - 90, 0}, 110, 110, "SoundsManager.BtnToggleSound",
                                 std::nullopt, "", Color::Rgb(40, 52, 66), 40, "circle");
  sounds->iconSound = Icon(e, "IconSound", soundBtn, {0, 0, 0}, 70, 70, "sound", Light);
  sounds->iconNoSound = Icon(e, "IconNoSound", soundBtn, {0, 0, 0}, 70, 70, "soundOff", InkSoft);
  // The daily reward's place on the main menu; its dialog comes with the daily gift.
  gc->btnDailyReward = Node(e, "BtnDailyReward", mainMenu, {-330, -620, 0}, 200, 200);
  gc->btnDailyReward->SetActive(false);

  // ---- level selection ----
  SceneObject* levelSel = Node(e, "LevelSelection", nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  Panel(e, "Background", levelSel, {0, 0, 0}, Engine::kCanvasWidth * 2, Engine::kCanvasHeight * 2, Backdrop, "rect", false);
  Label(e, "Header", levelSel, {0, kTop - 100, 0}, "Levels", 80, Light, true);
  SceneObject* listBack = Ui::Button(e, "BtnBack", levelSel, {-440, kTop - 100, 0}, 120, 120, "MenuController.BtnBack",
                                     std::nullopt, "", Slate, 40, "circle");
  Icon(e, "BackIcon", listBack, {0, 0, 0}, 70, 70, "back", Light);
  SceneObject* coinsLs = Label(e, "Coins", levelSel, {380, kTop - 100, 0}, "0", 48, Gold, true, 0, 240);
  gc->txtCoins_M2.push_back(coinsLs);
  const float viewH = 1560;
  SceneObject* scroll = Node(e, "ScrollView", levelSel, {0, -100, 0}, 1000, viewH);
  scroll->scroll = ScrollView{};
  int rows = (kMaxLevel + kLevelColumns - 1) / kLevelColumns;
  float contentH = rows * kLevelRowHeight + 200;
  scroll->scroll->contentHeight = contentH;
  SceneObject* content = Node(e, "Content", scroll, {0, viewH / 2 - contentH / 2, 0}, 1000, contentH);
  SceneObject* path = Node(e, "Path", content, {0, 0, 0}, 1000, contentH);
  SceneObject* buttons = Node(e, "Buttons", content, {0, contentH / 2, 0}, 1000, 0);
  for (int n = 1; n <= kMaxLevel; ++n) {
    int row = (n - 1) / kLevelColumns, col = (n - 1) % kLevelColumns;
    // A winding path: every other row runs right to left.
    if (row % 2 == 1) col = kLevelColumns - 1 - col;
    float x = -345 + col * 230.0f;
    float y = -(150 + row * kLevelRowHeight);
    SceneObject* b = Ui::Button(e, "Level" + std::to_string(n), buttons, {x, y, 0}, 170, 170,
                            "GameController.OnClicklevelFromLevelScreen", n, "", Teal, 56, "circle");
    Label(e, "Number", b, {0, 0, 0}, std::to_string(n), 64, Light, true, 0, 170);
    Icon(e, "Lock", b, {0, 0, 0}, 80, 80, "lock", Color::Rgb(210, 214, 222));
    SceneObject* fx = Icon(e, "UnlockEffect", b, {0, 0, 0}, 220, 220, "star", Color::Rgb(255, 226, 130, 0.8f));
    fx->SetActive(false);
  }
  // The marker is a halo drawn behind the buttons.
  SceneObject* marker = Icon(e, "CurrentLevel", path, {0, 0, 0}, 215, 215, "circle", Gold);
  // Ticks only while the list shows (its object is the list's panel).
  levelSel->AddBehaviour<LevelListLook>()->buttons = buttons;
  SceneObject* smoke = Node(e, "Smoke", levelSel, {0, 0, 0}, 10, 10);
  smoke->particles = ParticleEmitter{};
  smoke->particles->kind = "smoke";
  smoke->particles->palette = {Light};
  smoke->particles->emitOnEnable = 24;
  smoke->particles->speed = 120;
  smoke->particles->size = 40;
  smoke->SetActive(false);
  menu->levelsContainer = content;
  menu->scrollRect = scroll;
  menu->currentLevel = marker;
  menu->allLevels = buttons;
  menu->SmokeParticle = smoke;
  gc->levels = buttons;

  // ---- playing screen ----
  SceneObject* hud = Node(e, "GameHud", nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  gc->BackBtnFinal = Ui::Button(e, "BtnBack", hud, {-440, kTop - 90, 0}, 120, 120, "MenuController.BtnBack", std::nullopt,
                            "", Slate, 40, "circle");
  Icon(e, "BackIcon", gc->BackBtnFinal, {0, 0, 0}, 70, 70, "back", Light);
  menu->BackbtnFinal = gc->BackBtnFinal;
  SceneObject* pauseBtn = Ui::Button(e, "BtnPause", hud, {440, kTop - 90, 0}, 120, 120, "MenuController.ChangeMenu", 2, "",
                                 Slate, 40, "circle");
  Icon(e, "PauseIcon", pauseBtn, {0, 0, 0}, 64, 64, "pause", Light);
  gc->levelTitle = Label(e, "levelTitle", hud, {0, kTop - 90, 0}, "", 68, Light, true, 0, 600);
  gc->levelTask1 = Label(e, "levelTask1", hud, {-250, kTop - 210, 0}, "", 46, Gold, true, 0, 480);
  gc->levelTask2 = Label(e, "levelTask2", hud, {250, kTop - 210, 0}, "", 46, Gold, true, 0, 480);
  gc->levelDesc = Label(e, "levelDesc", hud, {0, kTop - 290, 0}, "", 38, Color::Rgb(196, 206, 220), false, 0, 1000);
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
  bulb->tilesContainer = tilesContainer;
  bulb->hideButton = bulbHide;
  bulb->showButton = bulbShow;
  // Hammer and portal widgets: the widget, its badge, and the stock text (the text's grandparent
  // is the widget).
  auto widget = [&](const std::string& name, float x, const std::string& icon) {
    SceneObject* w = Ui::Button(e, name, hud, {x, -kTop + 110, 0}, 130, 130, "", std::nullopt, "", Slate, 40, "circle");
    Icon(e, "Icon", w, {0, 0, 0}, 80, 80, icon, Light);
    SceneObject* badge = Panel(e, "Badge", w, {48, 48, 0}, 60, 60, Coral, "circle", false);
    SceneObject* txt = Label(e, "Count", badge, {0, 0, 0}, "0", 34, Light, true, 0, 60);
    w->SetActive(false);
    return txt;
  };
  powerUps->stoneBreakerTxt = widget("HammerWidget", 240, "hammer");
  powerUps->portalTxt = widget("PortalWidget", 400, "portal");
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
    init->bulbTutorial.push_back(p);
  }

  // ---- pause ----
  SceneObject* pause = Node(e, "PausePanel", nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  Panel(e, "Backdrop", pause, {0, 0, 0}, Engine::kCanvasWidth * 2, Engine::kCanvasHeight * 2, Dim, "rect");
  SceneObject* pauseCard = Panel(e, "Card", pause, {0, 0, 0}, 760, 860, Card);
  Label(e, "Title", pauseCard, {0, 300, 0}, "Paused", 84, Ink, true);
  Ui::Button(e, "BtnResume", pauseCard, {0, 110, 0}, 480, 140, "MenuController.BtnResume", std::nullopt, "Resume", Teal, 60);
  Ui::Button(e, "BtnLevels", pauseCard, {0, -70, 0}, 480, 140, "MenuController.BtnLevels", std::nullopt, "Levels", Slate, 56);
  Ui::Button(e, "BtnHome", pauseCard, {0, -250, 0}, 480, 140, "MenuController.BtnHome", std::nullopt, "Home", Slate, 56);

  // ---- level complete ----
  SceneObject* complete = Node(e, "LevelComplete", nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  const char* titles[3] = {"Level Complete!", "Well done!", "Tutorial Complete!"};
  for (int i = 0; i < 3; ++i) {
    SceneObject* p = Node(e, "LvlComplete" + std::to_string(i), complete, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
    Panel(e, "Background", p, {0, 0, 0}, Engine::kCanvasWidth * 2, Engine::kCanvasHeight * 2, Color::Rgb(20, 28, 38, 0.0f), "rect");
    Label(e, "Title", p, {0, 560, 0}, titles[i], 96, Gold, true);
    menu->LvlComplete.push_back(p);
  }
  SceneObject* completeCard = Panel(e, "Card", complete, {0, 0, 0}, 820, 760, Card);
  auto* cardLook = complete->AddBehaviour<CompleteCard>();
  cardLook->regularPanel = menu->LvlComplete[0];
  cardLook->caption = Label(e, "LevelCaption", completeCard, {0, 320, 0}, "LEVEL", 34, InkSoft, true);
  cardLook->tutorialLine = Label(e, "TutorialLine", completeCard, {0, 190, 0}, "Every tile is home. Nicely done!", 42,
                                 InkSoft, false, 0, 760);
  gc->textLvltxt = Label(e, "textLvltxt", completeCard, {0, 250, 0}, "", 72, Ink, true);
  gc->MovesCountText = Label(e, "MovesCountText", completeCard, {0, 120, 0}, "", 48, InkSoft, false, 0, 760);
  Icon(e, "Coin", completeCard, {-110, -10, 0}, 64, 64, "coin", Gold);
  SceneObject* coinsTotal = Label(e, "Coins", completeCard, {30, -10, 0}, "0", 56, Color::Rgb(196, 140, 30), true, 0, 300);
  gc->txtCoins_M2.push_back(coinsTotal);
  Ui::Button(e, "BtnNext", completeCard, {0, -170, 0}, 480, 140, "GameController.BtnNextLevel", std::nullopt, "Next", Teal, 60);
  Ui::Button(e, "BtnReplay", completeCard, {0, -330, 0}, 480, 120, "GameController.BtnReaload", std::nullopt, "Replay",
         Slate, 52);
  SceneObject* coinsAnim = Node(e, "CoinsAnimation", complete, {0, 0, 0}, 10, 10);
  auto* shower = coinsAnim->AddBehaviour<CoinsScript>();
  for (int i = 0; i < 14; ++i) shower->coins.push_back(Icon(e, "Coin" + std::to_string(i), coinsAnim, {0, 0, 0}, 70, 70, "coin", Gold));
  Label(e, "Caption", coinsAnim, {0, 420, 0}, "", 60, Gold, true);
  coinsAnim->SetActive(false);
  gc->coinsAnimation = coinsAnim;
  SceneObject* confetti = Node(e, "Confetti", complete, {0, 700, 0}, 10, 10);
  confetti->particles = ParticleEmitter{};
  confetti->particles->kind = "confetti";
  confetti->particles->palette = {Teal, Coral, Gold, Light};
  confetti->particles->emitOnEnable = 90;
  confetti->particles->speed = 700;
  confetti->particles->size = 22;
  confetti->particles->gravity = -900;
  confetti->particles->lifetime = 2.5f;
  confetti->SetActive(false);
  gc->ParticleEffect = confetti;

  // ---- game over ----
  SceneObject* gameOver = Node(e, "GameoverMenu", nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  Panel(e, "Backdrop", gameOver, {0, 0, 0}, Engine::kCanvasWidth * 2, Engine::kCanvasHeight * 2, Dim, "rect");
  SceneObject* goCard = Panel(e, "Card", gameOver, {0, 0, 0}, 780, 700, Card);
  Label(e, "Title", goCard, {0, 220, 0}, "Game Over", 90, Coral, true);
  Label(e, "Text", goCard, {0, 90, 0}, "Out of time or moves", 44, InkSoft);
  Ui::Button(e, "BtnReplay", goCard, {0, -70, 0}, 480, 140, "GameController.BtnReaload", std::nullopt, "Try again", Teal, 56);
  Ui::Button(e, "BtnLevels", goCard, {0, -240, 0}, 480, 130, "MenuController.BtnLevels", std::nullopt, "Levels", Slate, 52);
  gameOver->SetActive(false);
  menu->GameoverMenu = gameOver;

  menu->menus = {{MenuState::MAIN, mainMenu},
                 {MenuState::LEVEL_SELECTION, levelSel},
                 {MenuState::IN_GAME, hud},
                 {MenuState::PAUSE, pause},
                 {MenuState::LEVEL_COMPLETE, complete}};

  // ---- dialogs (drawn above the screens) ----
  SceneObject* panel = nullptr;
  SceneObject* skip = DialogShell(e, "LevelSkipDialog", 840, 900, &panel);
  gc->levelSkipDialog = skip;
  Label(e, "Cost", panel, {0, 150, 0}, "", 56, Ink, true);                  // child 0
  Label(e, "Coins", panel, {0, 50, 0}, "", 44, InkSoft);                     // child 1
  Label(e, "Unlock", panel, {0, -40, 0}, "", 44, InkSoft);                   // child 2
  Ui::Button(e, "BtnUnlock", panel, {0, -200, 0}, 480, 140, "GameController.BtnUnlockLevel", std::nullopt, "Skip level",
         Coral, 56);                                                          // child 3
  Ui::Button(e, "BtnClose", panel, {350, 380, 0}, 100, 100, "GameController.SkipPanelClose", std::nullopt, "X", Slate, 50,
         "circle");                                                           // child 4
  Icon(e, "Icon", panel, {0, 290, 0}, 110, 110, "coin", Gold);                // child 5
  SceneObject* titleHolder = Node(e, "TitleHolder", panel, {0, 380, 0}, 600, 100);  // child 6
  Label(e, "Title", titleHolder, {0, 0, 0}, "Skip Level", 64, Ink, true);
  SceneObject* info = Node(e, "Info", skip, {0, -520, 0}, 800, 100);          // child 2
  Label(e, "Text", info, {0, 0, 0}, "", 40, Light);
  for (float y : {-1500.0f, 0.0f, 60.0f}) gc->SkipPanelTweenRef.push_back(Node(e, "SkipRef", skip, {0, y, 0}));
  panel->localPosition.y = -1500;
  skip->SetActive(false);

  SceneObject* earn = DialogShell(e, "EarnCoinsDialog", 800, 640, &panel);
  gc->earnCoinsDialog = earn;
  Label(e, "Text", panel, {0, 160, 0}, "Not enough coins", 56, Ink, true);
  Ui::Button(e, "BtnClose", panel, {330, 250, 0}, 100, 100, "MenuController.DialogHandler", std::nullopt, "X", Slate,
         50, "circle");
  Ui::Button(e, "BtnWatch", panel, {0, -120, 0}, 520, 140, "GameController.BtnWatchVideo", std::nullopt, "Watch a video",
         Teal, 52);
  earn->SetActive(false);

  SceneObject* rate = DialogShell(e, "RateDialog", 800, 600, &panel);
  Label(e, "Text", panel, {0, 120, 0}, "Enjoying Tessaro?", 60, Ink, true);
  rate->SetActive(false);
  gc->rateDialog = rate;

  SceneObject* more = DialogShell(e, "MoreGamesDialog", 820, 640, &panel);
  Label(e, "Text", panel, {0, 150, 0}, "You finished every level!", 52, Ink, true);
  Label(e, "Text2", panel, {0, 60, 0}, "More puzzles are on the way.", 42, InkSoft);
  Ui::Button(e, "BtnOtherGames", panel, {0, -120, 0}, 520, 140, "GameController.BtnOtherGames", std::nullopt, "Other games",
         Teal, 52);
  more->SetActive(false);
  gc->moreGamesDialog = more;

  SceneObject* daily = Node(e, "DailyRewardDialog", nullptr, {0, 0, 0}, 10, 10);
  daily->SetActive(false);
  gc->dailyRewardDialog = daily;

  SceneObject* msgBox = Panel(e, "MessageBox", nullptr, {0, 0, 0}, 860, 460, Card);
  menu->txtMessage = Label(e, "txtMessage", msgBox, {0, 50, 0}, "", 48, Ink, true, 0, 800);
  Ui::Button(e, "BtnClose", msgBox, {0, -140, 0}, 300, 110, "MenuController.CloseMessage", std::nullopt, "OK", Teal, 50);
  msgBox->SetActive(false);
  e.NameText("txtMessage", menu->txtMessage);

  // ---- settings ----
  SceneObject* sheet = nullptr;
  SceneObject* settings = SlidingPanel(e, "SettingPanel", 1180, "Settings", "MenuController.SettingPanelClose",
                                       menu->settingpanelTweeningRef, &sheet);
  Ui::Button(e, "BtnSound", sheet, {0, 290, 0}, 560, 130, "SoundsManager.BtnToggleSound", std::nullopt, "Sound on / off",
         Slate, 50);
  SceneObject* notif = Ui::Button(e, "BtnNotification", sheet, {0, 130, 0}, 560, 130, "GameController.NotificationBtn",
                              std::nullopt, "", Slate, 50);
  gc->notificationImg.push_back(Label(e, "On", notif, {0, 0, 0}, "Reminders: on", 50, Light, true, 0, 560));
  gc->notificationImg.push_back(Label(e, "Off", notif, {0, 0, 0}, "Reminders: off", 50, Light, true, 0, 560));
  gc->TutorialBtn = Ui::Button(e, "BtnTutorial", sheet, {0, -30, 0}, 560, 130, "GameController.TutorialStartAgain",
                           std::nullopt, "Replay tutorial", Teal, 50);
  SceneObject* focusBtn = Ui::Button(e, "BtnFocusPause", sheet, {0, -190, 0}, 560, 130,
                                     "FocusPause.BtnTogglePauseOnFocusLoss", std::nullopt, "", Slate, 50);
  auto* focusPause = e.Create("FocusPause")->AddBehaviour<FocusPause>();
  focusPause->labelOn = Label(e, "On", focusBtn, {0, 0, 0}, "Pause when away: on", 42, Light, true, 0, 560);
  focusPause->labelOff = Label(e, "Off", focusBtn, {0, 0, 0}, "Pause when away: off", 42, Light, true, 0, 560);
  Ui::Button(e, "BtnReset", sheet, {0, -350, 0}, 560, 130, "ResetProgress.BtnResetProgress", std::nullopt, "Reset progress",
         Coral, 50);
  menu->SettingPanel = settings;
  menu->Settingtweenpeed = 0.2f;

  SceneObject* confirm = DialogShell(e, "ResetConfirmDialog", 820, 600, &panel);
  Label(e, "Text", panel, {0, 160, 0}, "Reset all progress?", 56, Ink, true);
  Label(e, "Text2", panel, {0, 70, 0}, "Coins, levels and records are lost.", 40, InkSoft);
  Ui::Button(e, "BtnConfirm", panel, {-170, -140, 0}, 300, 130, "ResetProgress.BtnConfirmReset", std::nullopt, "Reset", Coral, 50);
  Ui::Button(e, "BtnCancel", panel, {170, -140, 0}, 300, 130, "ResetProgress.BtnCancelReset", std::nullopt, "Keep", Teal, 50);
  confirm->SetActive(false);
  reset->confirmDialog = confirm;

  // ---- shop panel and sheet (their buy buttons come with the power-ups) ----
  SceneObject* shopSheet = nullptr;
  SceneObject* shop = SlidingPanel(e, "ShopPanel", 1000, "Shop", "MenuController.ShopPanelClose",
                                   menu->ShopgpanelTweeningRef, &shopSheet);
  menu->ShopPanel = shop;
  powerUps->ShopPanel = shop;
  powerUps->ShopgpanelTweeningRef = menu->ShopgpanelTweeningRef;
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

  // The feature tutorials' container (its panels come with the power-ups).
  tutorials->tutorialPanel = Node(e, "TutorialPanel", nullptr, {0, 0, 0}, 10, 10);
  tutorials->tutorialPanel->SetActive(false);

  logText->SetParent(e.Canvas(), false);

  e.NamePanel("mainMenu", mainMenu);
  e.NamePanel("levelSelection", levelSel);
  e.NamePanel("gameHud", hud);
  e.NamePanel("pause", pause);
  e.NamePanel("levelComplete", complete);
  for (int i = 0; i < 3; ++i) e.NamePanel("LvlComplete" + std::to_string(i), menu->LvlComplete[static_cast<size_t>(i)]);
  e.NamePanel("gameOver", gameOver);
  e.NamePanel("touchOverlay", gc->touchOverlay);
  e.NamePanel("levelSkipDialog", skip);
  e.NamePanel("earnCoinsDialog", earn);
  e.NamePanel("rateDialog", rate);
  e.NamePanel("moreGamesDialog", more);
  e.NamePanel("messageBox", msgBox);
  e.NamePanel("settingsPanel", settings->Child(0));
  e.NamePanel("resetConfirmDialog", confirm);
  e.NamePanel("shopPanel", shop->Child(0));
  e.NamePanel("shopSheet", shopFinalBg);
  e.NamePanel("coinsAnimation", coinsAnim);
  e.NamePanel("hintObject", hint);
  e.NamePanel("idleHand", gc->StarthandMoveanim);
  e.NamePanel("hammerWidget", powerUps->stoneBreakerTxt->Parent()->Parent());
  e.NamePanel("portalWidget", powerUps->portalTxt->Parent()->Parent());
  NameTexts(e, gc);
}

void Register(Engine& e) {
  e.RegisterScene(0, BuildStartScene);
  e.RegisterScene(1, BuildMainScene);
  RegisterOperations(e);
}

}  // namespace Scenes
