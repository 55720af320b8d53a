// Tessaro's entry point on the desktop: the options, the window or headless backend, and the
// scripted runner.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "app/GameServices.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlBackend.h"
#include "platform/AppServices.h"
#include "platform/DataFolder.h"
#include "platform/DesktopNotificationScheduler.h"
#include "platform/Engine.h"

namespace {
// Opens a script file. Only a regular file will do: a folder reads as nothing, and a device or
// pipe may never end or never start.
bool OpenScript(const std::string& path, std::ifstream& in, std::string& why) {
  std::error_code ec;
  auto st = std::filesystem::status(path, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  if (st.type() == std::filesystem::file_type::directory) {
    why = "it is a folder";
    return false;
  }
  if (st.type() != std::filesystem::file_type::regular) {
    why = "not a regular file";
    return false;
  }
  in.open(path, std::ios::binary);
  if (!in) {
    why = "it cannot be opened";
    return false;
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (auto rc = ParseOptions(argc, argv, opt, std::cout, std::cerr)) return *rc;
  // Checked before anything starts, so that a bad script leaves the data folder untouched.
  std::ifstream scriptFile;
  if (opt.script && *opt.script != "-") {
    std::string why;
    if (!OpenScript(*opt.script, scriptFile, why)) {
      std::cerr << "tessaro: cannot read script " << *opt.script << ": " << why << "\n";
      return 2;
    }
  }

  GameServices::Platform platform;
  platform.defaultDataDir = DataFolder::DefaultRoot();
  // Reminders are handed to the user service manager, which shows them even with the game closed.
  platform.reminders = [](const std::string& path, std::function<int64_t()> unixSeconds, bool handOff) {
    return std::make_unique<DesktopNotificationScheduler>(path, std::move(unixSeconds), handOff);
  };
  if (!opt.headless) {
    platform.app = [] {
      auto app = std::make_unique<DesktopAppServices>();
      app->copyToClipboard = [](const std::string& text) { return SdlBackend::SetClipboardText(text); };
      return app;
    };
    // The window plays its sounds through the sound device (silently when there is none).
    platform.audio = [] { return std::make_unique<SdlAudio>(); };
  }
  int exitCode = 0;
  std::unique_ptr<GameServices> game = GameServices::Build(opt, std::move(platform), exitCode);
  if (!game) return exitCode;
  Engine& engine = game->engine();
  const std::string& dataDir = game->DataDir();

  std::unique_ptr<SdlBackend> backend, offscreen;
  if (!opt.headless) backend = std::make_unique<SdlBackend>();
  // The backends draw for the engine, so they close before it goes.
  struct CloseFirst {
    std::unique_ptr<SdlBackend>& a;
    std::unique_ptr<SdlBackend>& b;
    ~CloseFirst() {
      if (a) a->Close();
      if (b) b->Close();
    }
  } closeFirst{backend, offscreen};
  if (backend) {
    SdlOptions so;
    so.renderer = opt.renderer;
    so.dataDir = dataDir;
    so.paceFixedFrames = !opt.unpaced;
    // The window's position and size as four numbers; older versions called the file window.json.
    so.windowStateFile = dataDir + "/window-geometry.txt";
    so.formerWindowStateFile = dataDir + "/window.json";
    if (!backend->Open(engine, so)) {
      std::cerr << "tessaro: could not open the window (see " << dataDir << "/tessaro.log)\n";
      return 1;
    }
  }
  engine.LoadScene(0);

  if (!opt.script) return backend->Run();

  ScriptRunner::Hooks hooks;
  if (backend) {
    // A script in a window steps exactly 1/60 s a frame, as headless, while a person watches
    // (at 60 frames a second) or a test waits (unpaced).
    hooks.frame = [&] { backend->StepFixedFrame(); };
    hooks.screenshot = [&](const std::string& path) { return backend->Screenshot(path); };
  } else {
    hooks.frame = [&] { engine.StepHeadless(); };
    hooks.screenshot = [&](const std::string& path) {
      // Headless screenshots draw the same picture off-screen.
      if (!offscreen) {
        offscreen = std::make_unique<SdlBackend>();
        SdlOptions so;
        so.headless = true;
        if (!offscreen->Open(engine, so)) return false;
      }
      return offscreen->Screenshot(path);
    };
  }

  ScriptRunner runner(engine, game->ScriptClock(), hooks, std::cout, std::cerr);
  int rc = *opt.script == "-" ? runner.Run(std::cin) : runner.Run(scriptFile);
  std::cout.flush();
  if (rc != 0) {
    // Nothing more may happen to the store after a bad line: leave without running teardown.
    std::cerr.flush();
    std::_Exit(rc);
  }

  return 0;
}
