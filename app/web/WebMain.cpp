// Tessaro's entry point in a browser: the page's data folder, the window backend on the
// browser's frames, and the hooks the page script calls (back gesture, test probes).
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "engine/sdl/SdlBackend.h"
#include "engine/web/FlushingPreferenceStore.h"
#include "engine/web/PageStorage.h"
#include "engine/web/WebAppServices.h"
#include "engine/web/WebAudio.h"
#include "platform/DataFolder.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "platform/SqlitePreferenceStore.h"
#include "scene/Scenes.h"
#include "scene/art/GameArt.h"
#include "scene/sounds/GameSounds.h"

namespace {
// Mounted on IndexedDB by the page script before main runs.
constexpr const char* kDataDir = "/data/tessaro";

struct Game {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SdlBackend> backend;
  bool idle = false;
  bool shown = false;
};
Game* game = nullptr;

void Frame(void*) {
  if (!game->backend->StepFrame()) {
    emscripten_cancel_main_loop();
    return;
  }
  // When the first picture reached the canvas, in the page's time (for bench/).
  if (!game->shown && game->backend->RedrawCount() > 0) {
    game->shown = true;
    EM_ASM({ Module.tessaroFirstFrameMs = performance.now(); });
  }
  // Nothing changes on screen while idle: a few wake-ups a second are enough to notice the
  // timers, and any input switches back to the browser's animation frames.
  bool idle = game->backend->Idling();
  if (idle != game->idle) {
    game->idle = idle;
    if (idle) emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 50);
    else emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  }
}
}  // namespace

extern "C" {
// The browser's back gesture, as the Escape key.
EMSCRIPTEN_KEEPALIVE void tessaro_back() {
  if (game) game->engine->QueueBack();
}
// Every stored key and value as "key=value" lines, for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* tessaro_stored() {
  static std::string text;
  text.clear();
  if (game)
    for (const auto& [key, value] : game->engine->Prefs().All()) text += key + "=" + std::to_string(value) + "\n";
  return text.c_str();
}
// The scene on show (0 the start scene, 1 the main one), for the page's tests.
EMSCRIPTEN_KEEPALIVE int tessaro_scene() { return game ? game->engine->ActiveScene() : -1; }
// The current text of the text element the game writes under `name` (as the scripted runner's
// dump names them), or "" for none: for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* tessaro_text(const char* name) {
  static std::string text;
  text.clear();
  if (game && name)
    for (const auto& [n, ref] : game->engine->NamedTexts())
      if (SceneObject* o = ref.Get(); o && o->text && n == name) text = o->text->text;
  return text.c_str();
}
// Frames redrawn so far, for the page's tests and the first-frame benchmark.
EMSCRIPTEN_KEEPALIVE int tessaro_redraws() { return game ? static_cast<int>(game->backend->RedrawCount()) : 0; }
}

int main() {
  // The window backend looks for a display in the environment, which a page does not have.
  setenv("SDL_VIDEODRIVER", "emscripten", 0);
  DataFolder::SetChangeListener(&PageStorage::RequestFlush);
  auto folder = std::make_unique<DataFolder>(kDataDir);
  folder->Ensure();
  DebugLog::OpenFile(std::string(kDataDir) + "/tessaro.log");

  Engine::Services services;
  services.folder = std::move(folder);
  services.store =
      std::make_unique<FlushingPreferenceStore>(SqlitePreferenceStore::Open(std::string(kDataDir) + "/prefs.db"));
  services.random = std::make_unique<RandomSource>(std::random_device{}());
  services.app = std::make_unique<WebAppServices>();
  services.audio = std::make_unique<WebAudio>();

  GameArt::Register();
  GameSounds::Register();
  // Lives as long as the page: main returns to the browser while the frames go on.
  game = new Game;
  game->engine = std::make_unique<Engine>(std::move(services));
  Scenes::Register(*game->engine);
  game->backend = std::make_unique<SdlBackend>();
  SdlOptions so;
  so.dataDir = kDataDir;
  so.hostPaced = true;
  so.pauseOnFocusLoss = false;
  if (!game->backend->Open(*game->engine, so)) {
    EM_ASM({ if (Module.tessaroFailed) Module.tessaroFailed(); });
    return 1;
  }
  game->engine->LoadScene(0);
  EM_ASM({ if (Module.tessaroStarted) Module.tessaroStarted(); });
  emscripten_set_main_loop_arg(&Frame, nullptr, 0, 1);
  return 0;
}
