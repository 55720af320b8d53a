// Cost of the largest board's build and shuffle on the headless main scene, of one frame of it
// while it shuffles, and of the move-limit check of a 9-cell board.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/behaviours/InitializeLevel.h"
#include "board/behaviours/TileScript.h"
#include "board/logic/BoardLayout.h"
#include "board/logic/LevelCatalogue.h"
#include "board/logic/SlideSolver.h"
#include "game/GameController.h"
#include "game/StaticStrings.h"
#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "platform/RandomSource.h"
#include "scene/Scenes.h"
#include "services/NetworkClients.h"

namespace {

constexpr int kLargestLevel = 60;  // entry 45: the 35-cell box board with ten stones
constexpr int kFrameCap = 100000;

// The real main scene on a headless engine, with the guided tutorial done and every level open,
// its data folder a fresh temporary one.
struct MainScene {
  MainScene() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir = pattern;
    Engine::Services s;
    s.folder = std::make_unique<DataFolder>(dir);
    s.random = std::make_unique<RandomSource>(7);
    engine = std::make_unique<Engine>(std::move(s));
    engine->Prefs().SetInt(StaticStrings::M_Tutorial_Key, 1);
    engine->Prefs().SetInt("bulbtutorial_Key", 1);
    engine->Prefs().SetInt("unlockedLevel", 101);
    NetworkClients::Register(*engine);
    Scenes::Register(*engine);
    engine->LoadScene(1);
    engine->StepHeadless();
    gc = GameController::self;
  }
  ~MainScene() {
    engine.reset();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
  bool Built() const { return gc->touchOverlay && gc->touchOverlay->ActiveSelf(); }
  // Frames until `done`; the number run, or -1 when it never held.
  template <class Pred>
  int FramesUntil(Pred done) {
    for (int f = 0; f < kFrameCap; ++f) {
      if (done()) return f;
      engine->StepHeadless();
    }
    return -1;
  }
  // Starts the level and runs frames until its board is built; false when it never is.
  bool Build(int level) {
    gc->BtnStartLevel(level, false);
    return FramesUntil([&] { return Built(); }) >= 0;
  }

  std::string dir;
  std::unique_ptr<Engine> engine;
  GameController* gc = nullptr;
};

// One iteration: start level 60, build it cell by cell, tap for the shuffle and run frames until
// the board is handed over ready, all as simulated frames.
void BM_BuildAndShuffleLargestBoard(benchmark::State& state) {
  MainScene scene;
  if (!scene.gc || !scene.gc->initializer) {
    state.SkipWithError("the main scene has no game controller or board generator");
    return;
  }
  int64_t frames = 0;
  for (auto _ : state) {
    scene.gc->BtnStartLevel(kLargestLevel, false);
    int built = scene.FramesUntil([&] { return scene.Built(); });
    scene.gc->initializer->Shuffle();
    int shuffled = scene.FramesUntil([&] { return scene.gc->isReady; });
    if (built < 0 || shuffled < 0) {
      state.SkipWithError("the board was never built or never handed over");
      return;
    }
    frames += built + shuffled;
  }
  if (scene.gc->tiles.size() + scene.gc->fixedTiles.size() + 1 != 35) state.SkipWithError("not the 35-cell board");
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuildAndShuffleLargestBoard)->Unit(benchmark::kMicrosecond);

// One frame of level 60 while its shuffle runs: a jump, the slides of the tiles still moving, the
// rest of the scene. A shuffle that ends is started again outside the timing.
void BM_FrameOfLargestBoardWhileShuffling(benchmark::State& state) {
  MainScene scene;
  if (!scene.gc || !scene.gc->initializer || !scene.Build(kLargestLevel)) {
    state.SkipWithError("level 60 was never built");
    return;
  }
  InitializeLevel* init = scene.gc->initializer;
  init->Shuffle();
  for (auto _ : state) {
    if (!init->Busy()) {
      state.PauseTiming();
      init->Shuffle();
      state.ResumeTiming();
    }
    scene.engine->StepHeadless();
  }
  int moving = 0;
  for (const ObjRef& t : scene.gc->tiles)
    if (TileScript* ts = t ? t->GetBehaviour<TileScript>() : nullptr; ts && ts->isMoving) ++moving;
  benchmark::DoNotOptimize(moving);
}
BENCHMARK(BM_FrameOfLargestBoardWhileShuffling)->Unit(benchmark::kMicrosecond);

// The move-limit check of the shuffle on level 47's board (entry 32: 9 free cells, 30 moves), over
// arrangements the shuffle hands over: 27 random jumps of a tile into the empty cell.
void BM_MovesCheckNineCells(benchmark::State& state) {
  const boardlogic::LevelEntry* entry = boardlogic::FindCatalogueEntry(32);
  std::optional<std::vector<boardlogic::BoardCell>> board = entry ? boardlogic::GeneratedBoard(*entry) : std::nullopt;
  if (!board || boardlogic::FreePositions(*board).size() != 9) {
    state.SkipWithError("entry 32 is not a 9-cell board");
    return;
  }
  const std::vector<Vec3> cells = boardlogic::FreePositions(*board);
  const int n = static_cast<int>(cells.size());
  RandomSource random(11);
  std::vector<std::vector<int>> arrangements;
  while (arrangements.size() < 32) {
    std::vector<int> at(static_cast<size_t>(n));
    for (int c = 0; c < n - 1; ++c) at[static_cast<size_t>(c)] = c;
    at[static_cast<size_t>(n - 1)] = -1;
    int empty = n - 1;
    // A jump swaps a random tile with the empty cell, wherever the two are.
    for (int j = 0; j < boardlogic::ShuffleJumpCount(n); ++j) {
      int c = random.Range(0, n - 1);
      if (c >= empty) ++c;
      std::swap(at[static_cast<size_t>(c)], at[static_cast<size_t>(empty)]);
      empty = c;
    }
    arrangements.push_back(std::move(at));
  }
  size_t k = 0;
  int64_t solved = 0;
  for (auto _ : state) {
    std::optional<int> moves = boardlogic::ShortestSlideSolution(cells, arrangements[k], entry->allowedMoves);
    benchmark::DoNotOptimize(moves);
    if (moves) ++solved;
    k = (k + 1) % arrangements.size();
  }
  state.counters["withinLimit"] = benchmark::Counter(static_cast<double>(solved), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MovesCheckNineCells)->Unit(benchmark::kMillisecond);

}  // namespace
