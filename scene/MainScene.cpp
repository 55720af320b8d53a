// The main scene: its behaviours with their references and tuning values, then every screen,
// panel and dialog from its own builder (scene/screens/), in drawing order; each builder puts its
// panels on the dialog stack.
#include <string>

#include "aids/PowerUps.h"
#include "aids/Tutorial_M.h"
#include "aids/Tutorials.h"
#include "board/behaviours/InitializeLevel.h"
#include "board/behaviours/KeyboardPlay.h"
#include "persistence/ContinueLevel.h"
#include "board/logic/LevelCatalogue.h"
#include "game/BoardPar.h"
#include "game/GameController.h"
#include "game/GameEffects.h"
#include "menus/MenuController.h"
#include "menus/MessageLOG.h"
#include "menus/ResetProgress.h"
#include "menus/SoundsManager.h"
#include "persistence/CountSteps.h"
#include "platform/Engine.h"
#include "scene/BoardTemplates.h"
#include "scene/Scenes.h"
#include "scene/Ui.h"
#include "scene/screens/Screens.h"
#include "services/MyFacebookAnalytics.h"
#include "services/My_FB_Initializer.h"
#include "rewards/DailyGifts.h"
#include "rewards/GiftsController.h"
#include "services/Ads_Controller.h"
#include "services/AdmobAds.h"
#include "services/MyGameAnalytics.h"
#include "services/NotificationController.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

namespace {

// The behaviours on their own objects, in the order they wake, with the references between them
// and their tuning values.
MainSceneParts CreateBehaviours(Engine& e, const BoardWorld& world) {
  MainSceneParts p;
  p.world = world;
  p.gc = e.Create("GameController")->AddBehaviour<GameController>();
  p.menu = e.Create("MenuController")->AddBehaviour<MenuController>();
  p.init = e.Create("InitializeLevel")->AddBehaviour<InitializeLevel>();
  p.powerUps = e.Create("PowerUps")->AddBehaviour<PowerUps>();
  // This pointer, tutorial and effects stay local: they are wired up below and do not travel in p
  // to the screen builders. Later code reaches countSteps and effects through the game
  // controller's fields, and the tutorial through its own static instance.
  auto* countSteps = e.Create("CountSteps")->AddBehaviour<CountSteps>();
  auto* tutorial = e.Create("Tutorial_M")->AddBehaviour<Tutorial_M>();
  p.tutorials = e.Create("Tutorials")->AddBehaviour<Tutorials>();
  auto* effects = e.Create("GameEffects")->AddBehaviour<GameEffects>();
  p.sounds = e.Create("SoundsManager")->AddBehaviour<SoundsManager>();
  e.Create("MyGameAnalytics")->AddBehaviour<MyGameAnalytics>();
  e.Create("MyFacebookAnalytics")->AddBehaviour<MyFacebookAnalytics>();
  e.Create("My_FB_Initializer")->AddBehaviour<My_FB_Initializer>();
  BuildAdServices(e);
  p.reset = e.Create("ResetProgress")->AddBehaviour<ResetProgress>();
  p.keyboard = e.Create("KeyboardPlay")->AddBehaviour<KeyboardPlay>();
  p.gifts = e.Create("GiftsController")->AddBehaviour<GiftsController>();
  p.daily = e.Create("DailyGifts")->AddBehaviour<DailyGifts>();
  // Both gift behaviours share the one PowerUps created above, so what either pays goes through
  // the same object. The pointers can be set only once both sides exist.
  p.gifts->_PowerUps = p.powerUps;
  p.daily->_powerUps = p.powerUps;
  p.par = e.Create("BoardPar")->AddBehaviour<BoardPar>();
  p.par->highlight = world.bestMoveMark;
  p.continues = e.Create("ContinueLevel")->AddBehaviour<ContinueLevel>();

  GameController* gc = p.gc;
  // The controller is created before the behaviours it refers to, so its references are filled in
  // afterwards. The operation table finds InitializeLevel, CountSteps, PowerUps and Tutorials
  // through these first four fields; with one left null, that class's operations only log that
  // there is no live instance.
  gc->initializer = p.init;
  gc->countSteps = countSteps;
  gc->powerUps = p.powerUps;
  gc->tutorials = p.tutorials;
  gc->gameEffects = effects;
  gc->hintObject = world.hint;
  gc->groundObject = world.ground;
  gc->StarthandMoveanim = world.idleHand;
  gc->levelSetParticleEffect = world.levelSetEffect;
  gc->MAX_LEVEL = kMaxLevel;
  // The default list is copied element by element, so a later change to the controller's list
  // leaves the catalogue's own as it was.
  gc->randomLevels.assign(boardlogic::kDefaultRandomLevels.begin(), boardlogic::kDefaultRandomLevels.end());
  gc->timeForUser = 5;
  gc->alphaTime = 1;
  gc->Settingtweenpeed = 0.1f;
  effects->particleSplashes = world.splashes;
  p.powerUps->hammerParticle = world.hammerEffect;
  p.powerUps->PortalPArticle = world.portalEffect;
  p.init->tilesContainer = world.tiles;
  p.init->bgTilesContainer = world.bgTiles;
  p.init->hexTileObj = BoardTemplates::HexTile;
  p.init->bgTileObj = BoardTemplates::BgTile;
  // The initializer and the controller point at each other, this being the second half of the link
  // that gc->initializer began.
  p.init->gameController = gc;
  tutorial->T1Hand = world.tutorialHand;
  tutorial->T2Hand = world.tutorialHand2;
  tutorial->MidImg = world.tutorialHighlight;
  tutorial->t1Hand_YPos = 0.35f;
  p.menu->gameController = gc;
  return p;
}

// Publishes the controller's text objects under fixed names. The fields are read at once, so the
// screen builders must have filled them first. The wallet copies in txtCoins_M2 are numbered from
// zero: two entries give txtCoins_M2[0] and txtCoins_M2[1].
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

// Builds from the back to the front: board, screens, dialogs, then the overlays. A new screen or
// dialog goes where it should lie in that order. Names are given last, because they read pointers
// that the builders store in the behaviours along the way.
void BuildMainScene(Engine& e) {
  // The message log and the notification controller come first: their instance fields are
  // set before any other start-up runs.
  SceneObject* logText = Label(e, "MessageLog", nullptr, {0, -900, 0}, "", 22, InkSoft, false, -1, 1000);
  // The label starts hidden. The log keeps its own pointer to it, so it does not depend on finding
  // an active object.
  logText->SetActive(false);
  auto* log = e.Create("MessageLOG")->AddBehaviour<MessageLOG>();
  log->_txtMessageLog = logText;
  e.Create("NotificationController")->AddBehaviour<NotificationController>();

  // The board world is an argument, so it is complete before any behaviour below is made;
  // CreateBehaviours copies its hands, effects and tile containers into their fields.
  const MainSceneParts parts = CreateBehaviours(e, BuildBoardWorld(e));
  GameController* gc = parts.gc;
  MenuController* menu = parts.menu;

  SceneObject* mainMenu = BuildMainMenu(e, parts);
  SceneObject* levelList = BuildLevelList(e, parts);
  SceneObject* hud = BuildPlayingScreen(e, parts);
  SceneObject* pause = BuildPauseScreen(e, parts);
  SceneObject* complete = BuildLevelCompleteScreen(e, parts);
  BuildGameOverScreen(e, parts);
  // Ties each menu state to the root of its screen, so it has to follow the builders that return
  // those roots. The game over screen is built above but has no entry in this table.
  menu->menus = {{MenuState::MAIN, mainMenu},
                 {MenuState::LEVEL_SELECTION, levelList},
                 {MenuState::IN_GAME, hud},
                 {MenuState::PAUSE, pause},
                 {MenuState::LEVEL_COMPLETE, complete}};
  // Takes the main menu and the playing screen as arguments, so it runs after both; standing
  // before the dialogs, it also stays beneath them.
  BuildDailyBoard(e, parts, mainMenu, hud);

  BuildSkipDialog(e, parts);
  BuildEarnCoinsDialog(e, parts);
  BuildRateDialog(e, parts);
  BuildMoreGamesDialog(e, parts);
  BuildDailyRewardDialog(e, parts);
  BuildMessageBox(e, parts);
  BuildQuitDialog(e, parts);
  BuildSettingsPanel(e, parts);
  BuildResetConfirmDialog(e, parts);
  BuildShopPanel(e, parts);
  BuildTutorialPanel(e, parts);
  BuildGiftsPanel(e, parts);
  BuildGiftPanel2(e, parts);
  BuildDailyGiftPanel(e, parts);
  BuildWatchAnAdPopup(e, parts);

  // The coin shower plays over whatever screen or dialog paid the coins.
  gc->coinsAnimation->SetParent(e.Canvas(), false);

  // The log draws over everything.
  logText->SetParent(e.Canvas(), false);

  // Last of all, over the log.
  BuildHouseAdCard(e);
  NameTexts(e, gc);
  e.NameText("timeText", parts.gifts->timeText);
  // The text is picked by position: the third child of the gift screen's coin icon. The next line
  // goes two levels down, to the second child of the dialog's third child. Adding or reordering
  // children in those builders shifts what these names point at.
  e.NameText("giftAmount", parts.gifts->CoinsIconGiftScreen->Child(2));
  e.NameText("dailyRewardMessage", gc->dailyRewardDialog->Child(2)->Child(1));
  e.NameText("parText", parts.par->parText);
  e.NameText("cardPar", parts.par->cardPar);
  e.NameText("hintText", parts.par->hintText);
  // Ui::Button puts a button's label at child 0 when it is given one, and that label is the text
  // named here.
  e.NameText("continueText", parts.continues->continueButton->Child(0));
}

// Stores the builders by scene number and registers the operations apart from either scene. The
// operations look up their instance when called, so they can be registered before the main scene's
// objects exist.
void Register(Engine& e) {
  e.RegisterScene(0, BuildStartScene);
  e.RegisterScene(1, BuildMainScene);
  RegisterOperations(e);
}

}  // namespace Scenes
