// Tessaro's entry point in a browser: the page's data folder, the window backend on the
// browser's frames, and the hooks the page script calls (back gesture, test probes).
#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Dump.h"
#include "app/GameServices.h"
#include "app/Options.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/web/FlushingPreferenceStore.h"
#include "engine/web/PagePacer.h"
#include "engine/web/PageStorage.h"
#include "engine/web/WebAppServices.h"
#include "engine/web/WebAudio.h"
#include "game/BoardPar.h"
#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "scene/LiveBehaviour.h"

namespace {
// Mounted on IndexedDB by the page script before main runs.
constexpr const char* kDataDir = "/data/tessaro";

struct Game {
  std::unique_ptr<GameServices> services;
  Engine* engine = nullptr;
  std::unique_ptr<SdlBackend> backend;
  PagePacer pacer;
  bool shown = false;
  bool ended = false;  // the frames stopped for good: nothing wakes them
  // The page hidden or covered (true), or back in view (false), in order, for the next frame.
  std::vector<bool> covers;
  bool covered = false;
};
Game* game = nullptr;

// The game hears that it was sent away or came back before the frame steps it, as the window
// backend passes on a window's events: a level's clock stops before any time is counted.
void ApplyCovers() {
  for (bool covered : game->covers) {
    if (covered == game->covered) continue;
    game->covered = covered;
    game->engine->SendApplicationPause(covered);
  }
  game->covers.clear();
}

void Frame(void*) {
  ApplyCovers();
  long drawn = game->backend->RedrawCount();
  if (!game->backend->StepFrame()) {
    game->ended = true;
    emscripten_cancel_main_loop();
    return;
  }
  // When the first picture reached the canvas, in the page's time (for bench/).
  if (!game->shown && game->backend->RedrawCount() > 0) {
    game->shown = true;
    EM_ASM({ Module.tessaroFirstFrameMs = performance.now(); });
  }
  const BoardPar* par = LiveBehaviour<BoardPar>(*game->engine, "BoardPar");
  game->pacer.AfterFrame(game->backend->RedrawCount() != drawn, game->backend->Idling(), par && par->Searching());
}
}  // namespace

extern "C" {
// The browser's back gesture, as the Escape key.
EMSCRIPTEN_KEEPALIVE void tessaro_back() {
  if (game) game->engine->QueueBack();
}
// Input reached the page: 1 when its frames were asleep and the page resumes its main loop.
EMSCRIPTEN_KEEPALIVE int tessaro_wake() { return game && !game->ended && game->pacer.Wake() ? 1 : 0; }
// The page hidden (a tab behind, a phone's screen off) or covered by a card of the page (1), or
// back in view (0): a running level pauses, whatever the player's focus setting, as an app
// sent away does.
EMSCRIPTEN_KEEPALIVE void tessaro_cover(int covered) {
  if (game) game->covers.push_back(covered != 0);
}
// The canvas's size in device pixels, from the page script at start and on every resize,
// rotation or change of pixel density.
EMSCRIPTEN_KEEPALIVE void tessaro_resize(int width, int height) {
  if (game && width > 0 && height > 0) game->backend->ResizeWindow(width, height);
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
// The scripted runner's dump of the game now (docs/scripting.md), for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* tessaro_dump() {
  static std::string text;
  text = game ? Dump::Line(*game->engine) : std::string();
  return text.c_str();
}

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

int main(int argc, char** argv) {
  Options opt;
  if (auto rc = ParseOptions(argc, argv, opt, std::cout, std::cerr)) {
    EM_ASM({ if (Module.tessaroFailed) Module.tessaroFailed(); });
    return *rc;
  }
  // The window backend looks for a display in the environment, which a page does not have.
  setenv("SDL_VIDEODRIVER", "emscripten", 0);
  DataFolder::SetChangeListener(&PageStorage::RequestFlush);

  GameServices::Platform platform;
  platform.defaultDataDir = kDataDir;
  // The folder belongs to this page alone; the page has no service to hand reminders to, so
  // they are kept in memory only.
  platform.lockDataFolder = false;
  platform.wrapStore = [](std::unique_ptr<PreferenceStore> store) -> std::unique_ptr<PreferenceStore> {
    return std::make_unique<FlushingPreferenceStore>(std::move(store));
  };
  platform.app = [] { return std::make_unique<WebAppServices>(); };
  platform.audio = [] { return std::make_unique<WebAudio>(); };
  int exitCode = 0;
  std::unique_ptr<GameServices> services = GameServices::Build(opt, std::move(platform), exitCode);
  if (!services) {
    EM_ASM({ if (Module.tessaroFailed) Module.tessaroFailed(); });
    return exitCode;
  }

  // Lives as long as the page: main returns to the browser while the frames go on.
  game = new Game;
  game->services = std::move(services);
  game->engine = &game->services->engine();
  game->backend = std::make_unique<SdlBackend>();
  SdlOptions so;
  so.dataDir = game->services->DataDir();
  so.hostPaced = true;
  so.hostSized = true;
  // The page script tells of a hidden page itself (tessaro_cover), with its own cards.
  so.pauseWhenHidden = false;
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
