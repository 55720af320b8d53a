// The real main scene for the game-flow tests, on the headless engine with a fresh store and
// data folder, and hand-placed boards of real tiles.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "aids/PowerUps.h"
#include "aids/Tutorial_M.h"
#include "board/behaviours/InitializeLevel.h"
#include "board/behaviours/TileScript.h"
#include "game/GameController.h"
#include "menus/MenuController.h"
#include "menus/MessageLOG.h"
#include "persistence/CountSteps.h"
#include "platform/Engine.h"
#include "platform/HouseAdNetwork.h"
#include "platform/StoreTestSupport.h"
#include "scene/BoardTemplates.h"
#include "scene/Scenes.h"
#include "services/AdmobAds.h"
#include "services/Ads_Controller.h"
#include "services/CB_Controller.h"
#include "services/MyGameAnalytics.h"
#include "services/NetworkClients.h"

namespace flow {

// A player past the guided tutorial, `unlocked` the frontier and `coins` in the wallet.
inline std::map<std::string, int> PastTutorial(int unlocked, int coins) {
  return {{"M_Tutorial_Key", 1}, {"First_Time_Tutorial_Complete_Key", 1}, {"unlockedLevel", unlocked},
          {"FileCheckKey", 1},   {"firstLoad", 1},                         {"myCoins", coins}};
}

// The records file of best moves, under the data folder, and one line of it.
inline const char* const kRecordsPath = "LevelSaves/levelData.json";
inline std::string Rec(int level, int moves) {
  return R"({"level":)" + std::to_string(level) + R"(,"_attributes":[{"Key":"Moves","Value":")" + std::to_string(moves) +
         R"("}]})";
}

struct World {
  TempDir dir;
  std::unique_ptr<Engine> engine;
  GameController* gc = nullptr;
  MenuController* menu = nullptr;
  PowerUps* powerUps = nullptr;
  CountSteps* records = nullptr;
  Ads_Controller* ads = nullptr;
  AdmobAds* admob = nullptr;
  MyGameAnalytics* analytics = nullptr;
  Tutorial_M* tutorial = nullptr;
  MessageLOG* log = nullptr;
  std::map<MenuState, SceneObject*> panels;
  SceneObject* messageBox = nullptr;
  SceneObject* levelButtons = nullptr;  // the buttons' parent inside the scroll content
  int buttonCount = 0;                  // one level button per level

  // `prefs` are stored and `files` (paths under the data folder) written before the scene
  // starts; then `prepare` may put anything else into the data folder. `clients` registers the
  // ad network and analytics clients in place of the game's own (a house network filling nothing).
  explicit World(const std::map<std::string, int>& prefs = {}, const std::map<std::string, std::string>& files = {},
                 uint32_t seed = 7, const std::function<void(const std::string& dataDir)>& prepare = nullptr,
                 const std::function<void(Engine&)>& clients = nullptr) {
    for (auto& [path, text] : files) {
      std::filesystem::path full = std::filesystem::path(dir.Path()) / path;
      std::filesystem::create_directories(full.parent_path());
      std::ofstream(full, std::ios::binary) << text;
    }
    if (prepare) prepare(dir.Path());
    auto store = std::make_unique<MemoryPreferenceStore>();
    // Unless a test says otherwise, today's calendar gift is taken, so the calendar does not
    // open over the screens under test.
    store->SetInt("DailyGiftCollect_Time_Key", SystemClock().SecondsSince2017());
    for (auto& [k, v] : prefs) store->SetInt(k, v);
    Engine::Services s;
    s.store = std::move(store);
    s.folder = std::make_unique<DataFolder>(dir.Path());
    s.random = std::make_unique<RandomSource>(seed);
    engine = std::make_unique<Engine>(std::move(s));
    if (clients) clients(*engine);
    else NetworkClients::Register(*engine);
    Scenes::Register(*engine);
    engine->LoadScene(1);
    Find();
  }

  Engine& E() { return *engine; }
  HouseAdNetwork& House() { return *engine->Adverts().Find<HouseAdNetwork>(); }
  PreferenceStore& Prefs() { return engine->Prefs(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->StepHeadless();
  }
  std::string Text(SceneObject* o) const { return GetText(o); }
  // The object at `path` ("Name/Child/...") under `from`, by the names the scene gives them.
  static SceneObject* At(SceneObject* from, const std::string& path) {
    SceneObject* o = from;
    size_t start = 0;
    while (o && start <= path.size()) {
      size_t end = path.find('/', start);
      if (end == std::string::npos) end = path.size();
      o = o->FindChild(path.substr(start, end - start));
      start = end + 1;
    }
    if (!o) ADD_FAILURE() << "nothing at " << path << " under " << (from ? from->name : "null");
    return o;
  }
  // Level `n`'s button in the list, and its lock and unlock effect.
  SceneObject* LevelButton(int n) const { return At(levelButtons, "Level" + std::to_string(n)); }
  SceneObject* Lock(int n) const { return At(LevelButton(n), "Lock"); }
  SceneObject* UnlockEffect(int n) const { return At(LevelButton(n), "UnlockEffect"); }
  // The coin shower's caption: its last child, under the coins.
  SceneObject* CoinsCaption() const { return gc->coinsAnimation->Child(gc->coinsAnimation->ChildCount() - 1); }

  // ---- boards ----
  // Tiles at `homes` (tile 1 first) with background cells there and at `empty`, in the scene's
  // board containers as the generator leaves them.
  std::vector<TileScript*> PlaceBoard(const std::vector<Vec3>& homes, Vec3 empty) {
    std::vector<TileScript*> scripts;
    InitializeLevel* init = gc->initializer;
    for (Vec3 h : homes) {
      SceneObject* t = engine->Instantiate(init->hexTileObj, h, init->tilesContainer);
      gc->tiles.push_back(t);
      scripts.push_back(t->GetBehaviour<TileScript>());
      gc->bgTiles.push_back(engine->Instantiate(init->bgTileObj, h, init->bgTilesContainer));
    }
    gc->bgTiles.push_back(engine->Instantiate(init->bgTileObj, empty, init->bgTilesContainer));
    InitializeLevel::hiddenField = empty;
    return scripts;
  }
  // Three mutually neighbouring cells: tile 1 at A, tile 2 at B, the empty cell at C.
  static constexpr Vec3 A{0, 0, 0}, B{1, 0, 0}, C{0.5f, 0.86f, 0};
  std::vector<TileScript*> Triangle() { return PlaceBoard({A, B}, C); }
  // A triangle after `jumps` (1 or 2) jumps of the shuffle, open for play. One jump leaves tile 1
  // on C and the empty cell at A: one tap on tile 1 solves it. Two leave tile 2 on A and tile 1 on C.
  std::vector<TileScript*> ShuffledTriangle(int jumps = 1) {
    auto t = Triangle();
    Jump(t[0]);
    if (jumps > 1) Jump(t[1]);
    Ready();
    return t;
  }
  // A fresh triangle with tile 1 jumped into the empty cell: one tap on tile 1 solves it.
  TileScript* OneFromSolved() {
    gc->CleanScene();
    Step(1);
    return ShuffledTriangle()[0];
  }
  // A jump of the shuffle: no move counted, and the tile stands at its new cell at once.
  void Jump(TileScript* t) {
    bool ready = gc->isReady;
    gc->isReady = false;
    t->Swap();
    t->isMoving = false;
    t->gameObject()->SetPosition(t->targetPos);
    gc->isReady = ready;
  }
  // Opens the board for play as the end of a shuffle does, on the playing screen.
  void Ready() {
    menu->ChangeMenu(static_cast<int>(MenuState::IN_GAME));
    gc->MoveCount = 0;
    gc->isReady = true;
  }
  // A finger press on a button of the scene, which must be shown and usable, and its frame.
  void Press(SceneObject* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(engine->IsButtonUsable(button)) << button->name << " cannot be pressed";
    engine->QueuePress(button);
    Step(1);
  }
  // A finger tap on a tile, then frames until every slide has ended.
  void Tap(TileScript* t) {
    engine->QueueTapWorld(t->gameObject()->Position());
    Step(1);
    Settle();
  }
  void Settle() {
    for (int i = 0; i < 120; ++i) {
      bool moving = false;
      for (auto& o : gc->tiles)
        if (o && o->GetBehaviour<TileScript>() && o->GetBehaviour<TileScript>()->isMoving) moving = true;
      if (!moving) return;
      Step(1);
    }
  }

  // The behaviour the main scene puts on the object named `objectName`.
  template <class T>
  T* Behaviour(const std::string& objectName) {
    SceneObject* o = engine->FindByName(objectName);
    T* b = o ? o->GetBehaviour<T>() : nullptr;
    if (!b) ADD_FAILURE() << "the scene has no " << objectName;
    return b;
  }

 private:
  // The real scene's objects the tests reach, found by the names the scene gives them.
  void Find() {
    gc = GameController::self;
    menu = MenuController::self;
    log = MessageLOG::_instance;
    powerUps = gc->powerUps;
    records = gc->countSteps;
    ads = Behaviour<Ads_Controller>("Ads_Controller");
    admob = Behaviour<AdmobAds>("AdmobAds");
    analytics = Behaviour<MyGameAnalytics>("MyGameAnalytics");
    tutorial = Tutorial_M::instance;
    messageBox = menu->txtMessage->Parent();
    levelButtons = menu->allLevels;
    buttonCount = gc->MAX_LEVEL;
    for (auto& [state, panel] : menu->menus) panels[state] = panel;
  }
};

}  // namespace flow
