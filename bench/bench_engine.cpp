// Cost of the main scene's start-up (store open included) and of one idle frame of the main screen.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "platform/SqlitePreferenceStore.h"
#include "scene/Scenes.h"
#include "services/NetworkClients.h"

namespace {

// 2024-05-10 12:00:00 UTC.
constexpr int64_t kClock = 1715342400;

std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-bench-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

// The services the game runs with: a SQLite store and the data folder in `dir`.
std::unique_ptr<Engine> OpenMainScene(const std::string& dir) {
  Engine::Services s;
  s.store = SqlitePreferenceStore::Open(dir + "/prefs.db");
  s.folder = std::make_unique<DataFolder>(dir);
  s.clock = std::make_unique<SimulatedClock>(kClock, nullptr);
  s.random = std::make_unique<RandomSource>(7);
  auto engine = std::make_unique<Engine>(std::move(s));
  NetworkClients::Register(*engine);
  Scenes::Register(*engine);
  engine->LoadScene(1);
  return engine;
}

void BM_MainSceneStartup(benchmark::State& state) {
  DebugLog::SetQuiet(true);
  for (auto _ : state) {
    state.PauseTiming();
    const std::string dir = MakeTempDir();
    state.ResumeTiming();
    // A first run: an empty store, the first-load grant and the records file made.
    std::unique_ptr<Engine> engine = OpenMainScene(dir);
    benchmark::DoNotOptimize(engine.get());
    state.PauseTiming();
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    state.ResumeTiming();
  }
  DebugLog::SetQuiet(false);
}
BENCHMARK(BM_MainSceneStartup)->Unit(benchmark::kMillisecond);

void BM_MainSceneIdleFrame(benchmark::State& state) {
  DebugLog::SetQuiet(true);
  const std::string dir = MakeTempDir();
  {
    std::unique_ptr<Engine> engine = OpenMainScene(dir);
    // Let the main screen settle (start-up routines and slides done).
    for (int i = 0; i < 300; ++i) engine->StepHeadless();
    for (auto _ : state) engine->StepHeadless();
    state.counters["frames"] = static_cast<double>(engine->FrameCount());
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  DebugLog::SetQuiet(false);
}
BENCHMARK(BM_MainSceneIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
