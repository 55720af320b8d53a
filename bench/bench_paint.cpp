// Cost of one painted frame of the largest board while it shuffles: the step, the software
// renderer's drawing of what changed, and the present into the window's pixels (SDL's dummy video
// driver, so the copy to an X server is not in it; bench/window_bench.sh measures that part).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "board/behaviours/InitializeLevel.h"
#include "engine/sdl/SdlBackend.h"
#include "game/GameController.h"
#include "game/StaticStrings.h"
#include "platform/DataFolder.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "platform/RandomSource.h"
#include "scene/Scenes.h"
#include "scene/art/GameArt.h"

namespace {

constexpr int kLargestLevel = 60;  // entry 45: the 35-cell box board with ten stones
constexpr int kFrameCap = 100000;

// The main scene in an off-screen window of the game's default size, the guided tutorial and
// the level-60 cards done, every level open; its data folder a fresh temporary one.
struct PaintedScene {
  PaintedScene() {
    DebugLog::SetQuiet(true);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    GameArt::Register();
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir = pattern;
    Engine::Services s;
    s.folder = std::make_unique<DataFolder>(dir);
    s.random = std::make_unique<RandomSource>(7);
    engine = std::make_unique<Engine>(std::move(s));
    auto& prefs = engine->Prefs();
    prefs.SetInt(StaticStrings::M_Tutorial_Key, 1);
    prefs.SetInt("bulbtutorial_Key", 1);
    prefs.SetInt("t_portal", 1);
    prefs.SetInt("t_stone", 1);
    prefs.SetInt("unlockedLevel", 101);
    Scenes::Register(*engine);
    SdlOptions o;
    o.headless = true;
    o.renderer = "software";
    o.paceFixedFrames = false;
    open = backend.Open(*engine, o);
    engine->LoadScene(1);
    backend.StepFixedFrame();
    gc = GameController::self;
  }
  ~PaintedScene() {
    backend.Close();  // before the engine goes: the engine holds the backend's drawing hook
    engine.reset();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    DebugLog::SetQuiet(false);
  }
  template <class Pred>
  bool FramesUntil(Pred done) {
    for (int f = 0; f < kFrameCap; ++f) {
      if (done()) return true;
      backend.StepFixedFrame();
    }
    return done();
  }

  std::string dir;
  std::unique_ptr<Engine> engine;
  SdlBackend backend;
  bool open = false;
  GameController* gc = nullptr;
};

// One frame of level 60 while its shuffle runs, drawn and presented as the window does. A
// shuffle that ends is started again outside the timing. Fails when the frames paint nothing.
void BM_PaintedFrameOfLargestBoardWhileShuffling(benchmark::State& state) {
  PaintedScene scene;
  if (!scene.open || !scene.gc || !scene.gc->initializer) {
    state.SkipWithError("no off-screen window, or no game controller in the main scene");
    return;
  }
  GameController* gc = scene.gc;
  gc->BtnStartLevel(kLargestLevel, false);
  if (!scene.FramesUntil([&] { return gc->touchOverlay && gc->touchOverlay->ActiveSelf(); })) {
    state.SkipWithError("level 60 was never built");
    return;
  }
  if (gc->tiles.size() + gc->fixedTiles.size() + 1 != 35) {
    state.SkipWithError("not the 35-cell board");
    return;
  }
  InitializeLevel* init = gc->initializer;
  init->Shuffle();
  const long redrawsBefore = scene.backend.RedrawCount();
  int64_t frames = 0;
  for (auto _ : state) {
    if (!init->Busy()) {
      state.PauseTiming();
      init->Shuffle();
      state.ResumeTiming();
    }
    scene.backend.StepFixedFrame();
    ++frames;
  }
  const long redraws = scene.backend.RedrawCount() - redrawsBefore;
  if (frames > 0 && redraws == 0) state.SkipWithError("no frame was drawn");
  state.counters["painted"] = benchmark::Counter(static_cast<double>(redraws) / static_cast<double>(frames ? frames : 1));
}
BENCHMARK(BM_PaintedFrameOfLargestBoardWhileShuffling)->Unit(benchmark::kMicrosecond);

}  // namespace
