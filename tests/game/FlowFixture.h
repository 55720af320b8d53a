// A small main scene for the game-flow tests: the controllers with the texts, dialogs and panels
// they use, a fresh store and data folder, and hand-placed boards of real tiles.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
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
#include "platform/StoreTestSupport.h"
#include "scene/BoardTemplates.h"
#include "services/AdmobAds.h"
#include "services/Ads_Controller.h"
#include "services/MyGameAnalytics.h"

namespace flow {

inline SceneObject* TextObj(Engine& e, const std::string& name, SceneObject* parent = nullptr) {
  SceneObject* o = e.CreateUi(name, parent);
  o->text = TextElement{};
  return o;
}

inline SceneObject* Node(Engine& e, const std::string& name, SceneObject* parent = nullptr) {
  return e.CreateUi(name, parent);
}

// Buttons stand off the screen, so that finger taps on the board never land on them.
inline SceneObject* ButtonObj(Engine& e, const std::string& name, SceneObject* parent = nullptr) {
  SceneObject* o = e.CreateUi(name, parent);
  o->button = Button{};
  if (!parent) o->localPosition = {5000, 5000, 0};
  return o;
}

// A level button: child 0 its number, child 1 its lock, child 2 its unlock effect.
inline SceneObject* LevelButton(Engine& e, SceneObject* parent, int level, float y) {
  SceneObject* b = ButtonObj(e, "Level" + std::to_string(level), parent);
  b->localPosition = {0, y, 0};
  SetText(TextObj(e, "Number", b), std::to_string(level));
  Node(e, "Lock", b);
  Node(e, "Effect", b)->SetActive(false);
  return b;
}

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
  static constexpr int kButtons = 30;

  // `prefs` are stored and `files` (paths under the data folder) written before the scene starts.
  explicit World(const std::map<std::string, int>& prefs = {}, const std::map<std::string, std::string>& files = {},
                 uint32_t seed = 7) {
    for (auto& [path, text] : files) {
      std::filesystem::path full = std::filesystem::path(dir.Path()) / path;
      std::filesystem::create_directories(full.parent_path());
      std::ofstream(full, std::ios::binary) << text;
    }
    auto store = std::make_unique<MemoryPreferenceStore>();
    for (auto& [k, v] : prefs) store->SetInt(k, v);
    Engine::Services s;
    s.store = std::move(store);
    s.folder = std::make_unique<DataFolder>(dir.Path());
    s.random = std::make_unique<RandomSource>(seed);
    engine = std::make_unique<Engine>(std::move(s));
    engine->RegisterScene(1, [this](Engine& e) { Build(e); });
    engine->LoadScene(1);
  }

  Engine& E() { return *engine; }
  PreferenceStore& Prefs() { return engine->Prefs(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->StepHeadless();
  }
  std::string Text(SceneObject* o) const { return GetText(o); }

  // ---- boards ----
  // Tiles at `homes` (tile 1 first) with background cells there and at `empty`.
  std::vector<TileScript*> PlaceBoard(const std::vector<Vec3>& homes, Vec3 empty) {
    std::vector<TileScript*> scripts;
    for (Vec3 h : homes) {
      SceneObject* t = engine->Instantiate(BoardTemplates::HexTile, h);
      gc->tiles.push_back(t);
      scripts.push_back(t->GetBehaviour<TileScript>());
      gc->bgTiles.push_back(engine->Instantiate(BoardTemplates::BgTile, h));
    }
    gc->bgTiles.push_back(engine->Instantiate(BoardTemplates::BgTile, empty));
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

 private:
  void Build(Engine& e) {
    SceneObject* logText = TextObj(e, "MessageLog");
    log = e.Create("MessageLOG")->AddBehaviour<MessageLOG>();
    log->_txtMessageLog = logText;

    SceneObject* gcObj = e.Create("GameController");
    gc = gcObj->AddBehaviour<GameController>();
    gc->MAX_LEVEL = 30;
    gc->MovesCountText = TextObj(e, "MovesCountText");
    gc->levelTitle = TextObj(e, "levelTitle");
    gc->levelTask1 = TextObj(e, "levelTask1");
    gc->levelTask2 = TextObj(e, "levelTask2");
    gc->levelDesc = TextObj(e, "levelDesc");
    gc->txtCoins = TextObj(e, "txtCoins");
    gc->txtCoins_M = TextObj(e, "txtCoins_M");
    gc->txtCoins_M2 = {TextObj(e, "txtCoins_M2a"), TextObj(e, "txtCoins_M2b")};
    gc->textLvltxt = TextObj(e, "textLvltxt");
    gc->levelReward = Node(e, "levelReward");
    Node(e, "Icon", gc->levelReward);
    TextObj(e, "RewardText", Node(e, "Badge", gc->levelReward));
    // Skip dialog: backdrop, sliding panel (cost, coins, unlock, 3 spacers, title holder), info.
    gc->levelSkipDialog = Node(e, "levelSkipDialog");
    Node(e, "Backdrop", gc->levelSkipDialog);
    SceneObject* panel = Node(e, "Panel", gc->levelSkipDialog);
    TextObj(e, "Cost", panel);
    TextObj(e, "Coins", panel);
    TextObj(e, "Unlock", panel);
    for (int i = 0; i < 3; ++i) Node(e, "Spacer", panel);
    TextObj(e, "Title", Node(e, "TitleHolder", panel));
    TextObj(e, "Info", Node(e, "InfoHolder", gc->levelSkipDialog));
    gc->levelSkipDialog->SetActive(false);
    for (float y : {-900.0f, 0.0f, 40.0f}) {
      SceneObject* ref = Node(e, "SkipRef");
      ref->localPosition = {0, y, 0};
      gc->SkipPanelTweenRef.push_back(ref);
    }
    gc->earnCoinsDialog = Node(e, "earnCoinsDialog");
    Node(e, "Backdrop", gc->earnCoinsDialog);
    SceneObject* earnPanel = Node(e, "Panel", gc->earnCoinsDialog);
    Node(e, "A", earnPanel);
    Node(e, "B", earnPanel);
    ButtonObj(e, "WatchVideo", earnPanel);
    gc->earnCoinsDialog->SetActive(false);
    gc->moreGamesDialog = Node(e, "moreGamesDialog");
    gc->moreGamesDialog->SetActive(false);
    gc->dailyRewardDialog = Node(e, "dailyRewardDialog");
    gc->dailyRewardDialog->SetActive(false);
    gc->rateDialog = Node(e, "rateDialog");
    gc->coinsAnimation = Node(e, "coinsAnimation");
    TextObj(e, "Caption", gc->coinsAnimation);
    gc->coinsAnimation->SetActive(false);
    // Hint arrows over the six neighbour cells of the marker's centre.
    gc->hintObject = e.Create("hintObject");
    for (Vec3 d : {Vec3{1, 0}, Vec3{-1, 0}, Vec3{0.5f, 0.86f}, Vec3{-0.5f, 0.86f}, Vec3{0.5f, -0.86f},
                   Vec3{-0.5f, -0.86f}}) {
      SceneObject* arrow = e.Create("Arrow", gc->hintObject);
      arrow->localPosition = d;
    }
    gc->hintObject->SetActive(false);
    gc->levelSetParticleEffect = e.Create("levelSetParticleEffect");
    gc->levelSetParticleEffect->SetActive(false);
    gc->ParticleEffect = e.Create("ParticleEffect");
    gc->ParticleEffect->SetActive(false);
    gc->StarthandMoveanim = e.Create("StarthandMoveanim");
    gc->StarthandMoveanim->SetActive(false);
    gc->TutorialBtn = ButtonObj(e, "TutorialBtn");
    gc->btnSkipLevel = ButtonObj(e, "btnSkipLevel");
    gc->BackBtnFinal = ButtonObj(e, "BackBtnFinal");

    // Menus: one panel per state, the message box, level-complete panels, the level list.
    SceneObject* menuObj = e.Create("MenuController");
    menu = menuObj->AddBehaviour<MenuController>();
    menu->gameController = gc;
    for (int s = 0; s <= 7; ++s) {
      SceneObject* p = Node(e, "Panel" + std::to_string(s));
      panels[static_cast<MenuState>(s)] = p;
      menu->menus.push_back({static_cast<MenuState>(s), p});
    }
    messageBox = Node(e, "MessageBox");
    menu->txtMessage = TextObj(e, "txtMessage", messageBox);
    messageBox->SetActive(false);
    for (int i = 0; i < 3; ++i) {
      SceneObject* lc = Node(e, "LvlComplete" + std::to_string(i));
      Node(e, "Bg", lc)->sprite = SpriteRenderer{};
      menu->LvlComplete.push_back(lc);
    }
    menu->GameoverMenu = Node(e, "GameoverMenu");
    menu->BackbtnFinal = ButtonObj(e, "BackbtnFinal");
    menu->levelsContainer = Node(e, "levelsContainer");
    menu->levelsContainer->rect->height = 8000;
    menu->levelsContainer->localPosition = {5000, 0, 0};
    Node(e, "Header", menu->levelsContainer);
    levelButtons = Node(e, "Buttons", menu->levelsContainer);
    for (int k = 0; k < kButtons; ++k) LevelButton(e, levelButtons, k + 1, -200.0f * static_cast<float>(k));
    menu->allLevels = levelButtons;
    gc->levels = levelButtons;
    menu->scrollRect = Node(e, "scrollRect");
    menu->scrollRect->scroll = ScrollView{};
    menu->scrollRect->localPosition = {5000, 0, 0};
    menu->currentLevel = Node(e, "currentLevel");
    menu->SmokeParticle = Node(e, "SmokeParticle");

    powerUps = e.Create("PowerUps")->AddBehaviour<PowerUps>();
    gc->powerUps = powerUps;
    records = e.Create("CountSteps")->AddBehaviour<CountSteps>();
    gc->countSteps = records;
    ads = e.Create("Ads_Controller")->AddBehaviour<Ads_Controller>();
    admob = e.Create("AdmobAds")->AddBehaviour<AdmobAds>();
    analytics = e.Create("MyGameAnalytics")->AddBehaviour<MyGameAnalytics>();
    SceneObject* tutObj = e.Create("Tutorial_M");
    tutorial = tutObj->AddBehaviour<Tutorial_M>();
    tutorial->T1Hand = e.Create("T1Hand");
    tutorial->T2Hand = e.Create("T2Hand");
    tutorial->MidImg = e.Create("MidImg");
  }
};

}  // namespace flow
