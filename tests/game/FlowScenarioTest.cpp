// A new player on the real main scene, headless: play, both tutorial levels by following the
// pointer, levels 1 and 2 solved by tapping tiles, a timed level lost and replayed; then the
// stored progress and the records file.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "FlowFixture.h"
#include "aids/Tutorial_M.h"
#include "board/behaviours/InitializeLevel.h"
#include "board/behaviours/TileScript.h"
#include "board/logic/LevelCatalogue.h"
#include "game/GameController.h"
#include "menus/MenuController.h"
#include "platform/Engine.h"
#include "platform/StoreTestSupport.h"
#include "scene/Scenes.h"
#include "services/NetworkClients.h"

namespace {

using flow::Rec;

class Scenario {
 public:
  Scenario() {
    Engine::Services s;
    s.folder = std::make_unique<DataFolder>(dir_.Path());
    s.random = std::make_unique<RandomSource>(11);
    engine_ = std::make_unique<Engine>(std::move(s));
    NetworkClients::Register(*engine_);
    Scenes::Register(*engine_);
    engine_->LoadScene(1);
    Step(2);
  }
  Engine& E() { return *engine_; }
  GameController& Gc() { return *GameController::self; }
  MenuState Menu() { return MenuController::self->selectedMenu; }
  const TempDir& Dir() const { return dir_; }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine_->StepHeadless();
  }
  template <class F>
  bool StepUntil(F done, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  SceneObject* Panel(const std::string& name) { return engine_->Dialogs().Find(name); }
  static SceneObject* Find(SceneObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    for (auto& c : root->Children())
      if (SceneObject* f = Find(c.get(), name)) return f;
    return nullptr;
  }
  void Press(SceneObject* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(engine_->IsButtonUsable(button)) << button->name;
    engine_->QueuePress(button);
    Step();
  }
  // A built board is waiting for the tap that shuffles it; tap it and wait for the hand-over.
  void ShuffleWhenBuilt() {
    ASSERT_TRUE(StepUntil([&] { return Gc().touchOverlay->ActiveInHierarchy(); })) << "board never built";
    Press(Gc().touchOverlay);
    ASSERT_TRUE(StepUntil([&] { return Gc().isReady; })) << "shuffle never handed over";
    // The first ordinary board waits until the player has tried the bulb: look, and come back.
    // The look lasts a second: a quick hide-and-show is the bulb's second tap, which buys the
    // best move, and its charge would fall whenever the board's search answers.
    if (Gc().BulbInfoTutorial) {
      Press(Find(Panel("gameHud"), "BtnBulb"));
      Step(60);
      Press(Find(Panel("gameHud"), "BtnBulbBack"));
      ASSERT_FALSE(Gc().BulbInfoTutorial);
    }
  }
  void Tap(SceneObject* tile) {
    engine_->QueueTapWorld(tile->Position());
    Step();
    StepUntil([&] {
      for (auto& t : Gc().tiles)
        if (t && t->GetBehaviour<TileScript>()->isMoving) return false;
      return true;
    });
  }
  // The taps that solve the board in the fewest slides, by breadth-first search.
  std::vector<SceneObject*> Solution() {
    std::vector<Vec3> cells;
    auto cellOf = [&](Vec3 p) {
      for (size_t i = 0; i < cells.size(); ++i)
        if (Vec3::Distance(cells[i], p) < 0.01f) return static_cast<int>(i);
      cells.push_back(p);
      return static_cast<int>(cells.size() - 1);
    };
    auto& tiles = Gc().tiles;
    std::vector<int> home;
    for (auto& t : tiles) home.push_back(cellOf(t->GetBehaviour<TileScript>()->initPos));
    std::vector<int8_t> start;
    std::vector<int> at(tiles.size());
    for (size_t k = 0; k < tiles.size(); ++k) at[k] = cellOf(tiles[k]->GetBehaviour<TileScript>()->targetPos);
    int empty = cellOf(InitializeLevel::hiddenField);
    start.assign(cells.size(), -1);
    for (size_t k = 0; k < tiles.size(); ++k) start[static_cast<size_t>(at[k])] = static_cast<int8_t>(k);
    (void)empty;
    auto key = [](const std::vector<int8_t>& s) {
      uint64_t h = 0;
      for (int8_t v : s) h = h * 17 + static_cast<uint64_t>(v + 1);
      return h;
    };
    auto solved = [&](const std::vector<int8_t>& s) {
      for (size_t k = 0; k < home.size(); ++k)
        if (s[static_cast<size_t>(home[k])] != static_cast<int8_t>(k)) return false;
      return true;
    };
    std::unordered_map<uint64_t, std::pair<uint64_t, int>> parent;  // state -> (previous, tile moved)
    std::unordered_map<uint64_t, std::vector<int8_t>> states;
    std::deque<std::vector<int8_t>> queue{start};
    parent[key(start)] = {0, -1};
    std::vector<int8_t> goal;
    while (!queue.empty()) {
      std::vector<int8_t> s = queue.front();
      queue.pop_front();
      if (solved(s)) {
        goal = s;
        break;
      }
      size_t e = static_cast<size_t>(std::find(s.begin(), s.end(), -1) - s.begin());
      for (size_t c = 0; c < cells.size(); ++c) {
        if (c == e || Vec3::Distance(cells[c], cells[e]) >= 1.5f) continue;
        std::vector<int8_t> n = s;
        std::swap(n[c], n[e]);
        uint64_t k = key(n);
        if (parent.count(k)) continue;
        parent[k] = {key(s), s[c]};
        queue.push_back(std::move(n));
      }
    }
    std::vector<SceneObject*> taps;
    if (goal.empty()) return taps;
    for (uint64_t k = key(goal); parent[k].second >= 0; k = parent[k].first)
      taps.push_back(tiles[static_cast<size_t>(parent[k].second)].Get());
    std::reverse(taps.begin(), taps.end());
    return taps;
  }
  // Solves the board in play; returns the number of slides made.
  int SolveByTapping() {
    std::vector<SceneObject*> taps = Solution();
    EXPECT_FALSE(taps.empty());
    for (SceneObject* t : taps) Tap(t);
    return static_cast<int>(taps.size());
  }
  void FollowThePointer() {
    for (int i = 0; i < 6 && Gc().isReady; ++i) {
      Step(61);  // the pointer is re-aimed one second after the shuffle or a tap
      auto& named = Tutorial_M::instance->GetHexTileForPosition;
      ASSERT_FALSE(named.empty());
      Tap(named[0].Get());
    }
  }

 private:
  // Declared before the engine so that it is destroyed after it: the engine uses this folder until
  // its end.
  TempDir dir_;
  std::unique_ptr<Engine> engine_;
};

TEST(FlowScenario, NewPlayerThroughTheTutorialToLevelThreeAndALostTimedLevel) {
  LogCapture log;
  Scenario s;
  auto& prefs = s.E().Prefs();
  EXPECT_EQ(s.Menu(), MenuState::MAIN);
  EXPECT_EQ(s.Gc().Coins, 100);
  SceneObject* complete = s.Panel("levelComplete");
  // A first start opens the daily gift calendar over the menu; this player closes it.
  SceneObject* calendar = s.Panel("dailyGifts");
  ASSERT_TRUE(calendar && calendar->ActiveSelf());
  s.Press(Scenario::Find(calendar, "BtnClose"));
  s.Step(20);
  ASSERT_FALSE(calendar->ActiveSelf());

  // Both tutorial levels, led by the pointer.
  s.Press(Scenario::Find(s.Panel("mainMenu"), "BtnPlay"));
  for (int t = 1; t <= 2; ++t) {
    SCOPED_TRACE("tutorial level " + std::to_string(t));
    EXPECT_EQ(GetText(s.Gc().levelTitle), "Tutorial No " + std::to_string(t));
    EXPECT_EQ(GetText(s.Gc().levelTask1), "Arrange all tiles");
    s.ShuffleWhenBuilt();
    s.FollowThePointer();
    ASSERT_TRUE(s.StepUntil([&] { return s.Menu() == MenuState::LEVEL_COMPLETE; }));
    EXPECT_EQ(prefs.GetInt("unlockedLevel", 1), 1);
    s.Step(10);
    s.Press(Scenario::Find(complete, "BtnNext"));
  }
  EXPECT_EQ(prefs.GetInt("M_Tutorial_Key"), 1);
  EXPECT_EQ(s.Gc().Coins, 120);

  // Levels 1 and 2 by tapping tiles; each appends its record.
  std::vector<int> bests;
  for (int level = 1; level <= 2; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_EQ(GetText(s.Gc().levelTitle), "Level " + std::to_string(level));
    s.ShuffleWhenBuilt();
    int coinsBefore = s.Gc().Coins, reward = s.Gc().rewardCoins;
    int slides = s.SolveByTapping();
    EXPECT_EQ(s.Gc().MoveCount, slides);
    ASSERT_TRUE(s.StepUntil([&] { return s.Menu() == MenuState::LEVEL_COMPLETE; }));
    EXPECT_EQ(GetText(s.Gc().MovesCountText), "Your Moves: " + std::to_string(slides));
    EXPECT_EQ(s.Gc().Coins, coinsBefore + reward);
    bests.push_back(slides);
    EXPECT_EQ(prefs.GetInt("unlockedLevel"), level + 1);
    s.Step(10);
    s.Press(Scenario::Find(complete, "BtnNext"));
  }
  EXPECT_EQ(GetText(s.Gc().levelTitle), "Level 3");
  EXPECT_EQ(ReadBytes(s.Dir() / flow::kRecordsPath), Rec(1, bests[0]) + "\n" + Rec(2, bests[1]));
  EXPECT_EQ(prefs.GetInt("LevelCountKey"), 2);
  EXPECT_EQ(prefs.GetInt("myCoins"), s.Gc().Coins);

  // A timed level, left to run out, and tried again.
  int timed = 0;
  for (int n = 3; n <= 60 && !timed; ++n) {
    auto* entry = boardlogic::EntryForLevel(n, s.Gc().randomLevels);
    if (entry && entry->levelType == LevelType::TIME) timed = n;
  }
  ASSERT_NE(timed, 0);
  s.Gc().BtnStartLevel(timed, false);
  const float limit = s.Gc().levelTime;
  s.ShuffleWhenBuilt();
  // A feature card due on this board holds its clock until the player closes it.
  for (const char* card : {"portalTutorial", "stoneTutorial"})
    if (s.Panel(card) && s.Panel(card)->ActiveInHierarchy()) s.Press(Scenario::Find(s.Panel(card), "BtnClose"));
  ASSERT_TRUE(s.StepUntil([&] { return s.Menu() == MenuState::GAME_OVER; }, static_cast<int>(limit * 60) + 200));
  EXPECT_TRUE(s.Panel("gameOver")->ActiveSelf());
  s.Press(Scenario::Find(s.Panel("gameOver"), "BtnReplay"));
  EXPECT_EQ(s.Menu(), MenuState::IN_GAME);
  EXPECT_EQ(s.Gc().lastLevel, timed);
  EXPECT_EQ(s.Gc().levelTime, limit);
  s.ShuffleWhenBuilt();
  s.Step(60);
  EXPECT_TRUE(s.Gc().isReady);
  EXPECT_EQ(prefs.GetInt("unlockedLevel"), 3) << "a loss changes no stored progress";
}

}  // namespace
