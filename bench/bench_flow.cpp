// Cost of the game flow's hot spots on the headless main scene: rewriting the records file for a
// new best over many records, and the completion check after a slide on the 35-cell board.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "board/behaviours/InitializeLevel.h"
#include "board/behaviours/TileScript.h"
#include "game/GameController.h"
#include "game/StaticStrings.h"
#include "persistence/CountSteps.h"
#include "platform/DataFolder.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "platform/RandomSource.h"
#include "scene/Scenes.h"
#include "services/NetworkClients.h"

namespace {

constexpr int kBoard35Level = 60;  // entry 45: the 35-cell box board with ten stones
constexpr int kFrameCap = 100000;

// The real main scene on a headless engine in a fresh temporary data folder, the guided tutorial
// done, every level open, and `records` records already in the records file.
struct FlowScene {
  explicit FlowScene(int records) {
    DebugLog::SetQuiet(true);  // every edit logs its lines; standard error would dominate
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir = pattern;
    if (records > 0) {
      std::filesystem::create_directories(dir + "/LevelSaves");
      std::ofstream out(dir + "/LevelSaves/levelData.json", std::ios::binary);
      for (int i = 1; i <= records; ++i)
        out << (i > 1 ? "\n" : "") << R"({"level":)" << i << R"(,"_attributes":[{"Key":"Moves","Value":")"
            << 10 + i % 40 << R"("}]})";
    }
    Engine::Services s;
    s.folder = std::make_unique<DataFolder>(dir);
    s.random = std::make_unique<RandomSource>(7);
    engine = std::make_unique<Engine>(std::move(s));
    auto& prefs = engine->Prefs();
    prefs.SetInt(StaticStrings::M_Tutorial_Key, 1);
    prefs.SetInt("bulbtutorial_Key", 1);
    prefs.SetInt("unlockedLevel", 101);
    // A store that already dealt with the file and counts its records, as after many levels.
    prefs.SetInt("FileCheckKey", 1);
    prefs.SetInt("WriteFileFirstTime", records > 0 ? 1 : 0);
    prefs.SetInt("LevelCountKey", records);
    NetworkClients::Register(*engine);
    Scenes::Register(*engine);
    engine->LoadScene(1);
    engine->StepHeadless();
    gc = GameController::self;
  }
  ~FlowScene() {
    engine.reset();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    DebugLog::SetQuiet(false);
  }
  template <class Pred>
  bool FramesUntil(Pred done) {
    for (int f = 0; f < kFrameCap; ++f) {
      if (done()) return true;
      engine->StepHeadless();
    }
    return done();
  }
  // Level 60 built; shuffled too when `shuffle`.
  bool Board35(bool shuffle) {
    gc->BtnStartLevel(kBoard35Level, false);
    if (!FramesUntil([&] { return gc->touchOverlay && gc->touchOverlay->ActiveSelf(); })) return false;
    if (!shuffle) return true;
    gc->initializer->Shuffle();
    return FramesUntil([&] { return gc->isReady; });
  }

  std::string dir;
  std::unique_ptr<Engine> engine;
  GameController* gc = nullptr;
};

// One replay's new best over N records (the game has 100 levels, so a file holds at most 100):
// the edit as the completion logic calls it, with the snapshot of the bests handed over first.
// Each iteration writes a different best for the middle level, so every rewrite changes the file.
void BM_EditeJsonMoves(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  FlowScene scene(n);
  CountSteps* records = scene.gc ? scene.gc->countSteps : nullptr;
  if (!records || scene.gc->moves.size() != static_cast<size_t>(n)) {
    state.SkipWithError("the main scene did not load the records");
    return;
  }
  const int level = n / 2;
  int steps = 1;
  for (auto _ : state) {
    records->gameControllermoves = scene.gc->moves;
    records->EditeJsonMoves(level, steps);
    steps = steps % 9 + 1;
  }
  if (scene.gc->moves.size() != static_cast<size_t>(n)) state.SkipWithError("the edit lost records");
}
BENCHMARK(BM_EditeJsonMoves)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// The check after a slide that does not solve level 60's board. range(0): 0 the board as the
// shuffle hands it over (the scan stops at the first tile out of place), 1 every tile home but
// the last one (the scan reads every tile). range(1): 1 while the hint is still due (the first
// nine slides of a player's life: the marker is placed and its six arrows probed), 0 after.
void BM_CompleteCheck35(benchmark::State& state) {
  const bool lastTileOut = state.range(0) == 1;
  const bool hintDue = state.range(1) == 1;
  FlowScene scene(0);
  if (!scene.gc || !scene.gc->initializer || !scene.Board35(!lastTileOut)) {
    state.SkipWithError("level 60 was never built and handed over");
    return;
  }
  GameController* gc = scene.gc;
  if (gc->tiles.size() + gc->fixedTiles.size() + 1 != 35) {
    state.SkipWithError("not the 35-cell board");
    return;
  }
  if (lastTileOut) {
    // The last tile jumps into the empty cell: the only tile off its home.
    TileScript* last = gc->tiles.back()->GetBehaviour<TileScript>();
    gc->isReady = false;
    last->Swap();
    last->isMoving = false;
    last->gameObject()->SetPosition(last->targetPos);
    gc->isReady = true;
  }
  auto& prefs = scene.engine->Prefs();
  for (auto _ : state) {
    prefs.SetInt("showHint", hintDue ? 0 : 9);
    gc->CompleteCheck();
  }
  if (!gc->isReady) state.SkipWithError("the board was judged solved");
  state.counters["tiles"] = static_cast<double>(gc->tiles.size());
}
BENCHMARK(BM_CompleteCheck35)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"lastTileOut", "hintDue"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
