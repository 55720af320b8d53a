// Test fixture: the real main scene on a headless engine with a fresh store and data folder,
// on the playing screen, with the board generator and the objects around it at hand.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "aids/Tutorial_M.h"
#include "aids/Tutorials.h"
#include "board/behaviours/InitializeLevel.h"
#include "board/behaviours/TileScript.h"
#include "game/GameController.h"
#include "game/GameEffects.h"
#include "game/StaticStrings.h"
#include "menus/MenuController.h"
#include "platform/Engine.h"
#include "platform/StoreTestSupport.h"
#include "scene/BoardTemplates.h"
#include "scene/Scenes.h"
#include "services/MyGameAnalytics.h"
#include "services/NetworkClients.h"

struct BoardScene {
  TempDir dir;  // outlives the engine, whose teardown may still touch the folder
  std::unique_ptr<Engine> engine;
  GameController* gc = nullptr;
  InitializeLevel* init = nullptr;
  MenuController* menu = nullptr;
  Tutorial_M* tutorialM = nullptr;
  Tutorials* tutorials = nullptr;
  GameEffects* effects = nullptr;
  SceneObject* overlay = nullptr;
  SceneObject* ground = nullptr;
  SceneObject* message = nullptr;
  SceneObject* tutorialPanel = nullptr;
  std::vector<SceneObject*> bulbs;

  struct Options {
    uint32_t seed = 1;
    // Roots searched for "levels/<n>"; empty: the game's own resources.
    std::vector<std::string> resourceRoots;
    // An ordinary player: guided tutorial done, bulb hint already used.
    bool tutorialDone = true;
    bool bulbUsed = true;
  };

  BoardScene() : BoardScene(Options{}) {}
  explicit BoardScene(Options o) {
    Engine::Services s;
    s.folder = std::make_unique<DataFolder>(dir.Path());
    s.random = std::make_unique<RandomSource>(o.seed);
    s.resources = o.resourceRoots.empty() ? std::make_unique<TextResources>()
                                          : std::make_unique<TextResources>(o.resourceRoots);
    engine = std::make_unique<Engine>(std::move(s));
    if (o.tutorialDone) engine->Prefs().SetInt(StaticStrings::M_Tutorial_Key, 1);
    if (o.bulbUsed) engine->Prefs().SetInt("bulbtutorial_Key", 1);
    engine->Prefs().SetInt("firstLoad", 1);
    // Today's calendar gift is taken, so the calendar does not open over the board.
    engine->Prefs().SetInt("DailyGiftCollect_Time_Key", engine->Clock().SecondsSince2017());
    NetworkClients::Register(*engine);
    Scenes::Register(*engine);
    engine->LoadScene(1);
    Find();
    // On the playing screen: the controller's tick closes the board on any other screen.
    menu->ChangeMenu(static_cast<int>(MenuState::IN_GAME));
    InitializeLevel::hiddenField = {};
  }

  // The real scene's objects the tests reach, found through the controllers that hold them.
  void Find() {
    gc = GameController::self;
    menu = MenuController::self;
    tutorialM = Tutorial_M::instance;
    init = gc->initializer;
    tutorials = gc->tutorials;
    effects = gc->gameEffects;
    overlay = gc->touchOverlay;
    ground = gc->groundObject;
    message = menu->txtMessage;
    tutorialPanel = tutorials->tutorialPanel;
    bulbs = init->bulbTutorial;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->StepHeadless();
  }
  // Runs frames until the generator is idle (build and shuffle ended); false if it never is.
  bool UntilIdle(int maxFrames = 5000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (!init->Busy()) return true;
      engine->StepHeadless();
    }
    return !init->Busy();
  }
  // Builds a generated board through the controller, as the catalogue does, and waits for it.
  void BuildGenerated(int totalTiles, int factor, std::vector<int> stones, int generator) {
    init->totalTiles = totalTiles;
    init->factor = factor;
    gc->LoadLevel(stones, generator);
    UntilIdle();
  }
  void ShuffleAndSettle() {
    init->Shuffle();
    UntilIdle();
  }

  static TileScript* Script(const ObjRef& o) { return o ? o->GetBehaviour<TileScript>() : nullptr; }
  TileScript* Tile(size_t i) const { return Script(gc->tiles.at(i)); }
  static std::string Label(const ObjRef& o) {
    SceneObject* l = o ? o->Child(1) : nullptr;
    return l && l->text ? l->text->text : "<none>";
  }
  // The tile whose target is `cell`, or null.
  TileScript* TileAt(const Vec3& cell) const {
    for (const ObjRef& t : gc->tiles)
      if (TileScript* s = Script(t); s && s->targetPos == cell) return s;
    return nullptr;
  }
  bool AllHome() const {
    for (const ObjRef& t : gc->tiles)
      if (!Script(t)->IsInPlace()) return false;
    return true;
  }
  bool AnyMoving() const {
    for (const ObjRef& t : gc->tiles)
      if (Script(t)->isMoving) return true;
    return false;
  }
  // A tap on the tile's current world position, delivered through the engine's input.
  void Tap(TileScript* t) {
    engine->QueueTapWorld(t->gameObject()->Position());
    engine->StepHeadless();
  }
};
