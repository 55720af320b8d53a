// Tessaro's entry point: command line, choice of backend, and the scripted runner.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/ScriptRunner.h"
#include "platform/DebugLog.h"
#include "platform/DesktopNotificationScheduler.h"
#include "platform/Engine.h"
#include "platform/HouseAdNetwork.h"
#include "platform/SqlitePreferenceStore.h"
#include "scene/Scenes.h"
#include "scene/art/GameArt.h"
#include "scene/sounds/GameSounds.h"
#include "services/NetworkClients.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlBackend.h"

namespace {
const char* kUsage =
    "usage: tessaro [options]\n"
    "  --headless            run without a window or audio device (needs --script)\n"
    "  --script FILE         run the commands of FILE ('-' for standard input)\n"
    "  --data-dir DIR        keep stored progress in DIR (default $XDG_DATA_HOME/tessaro)\n"
    "  --seed N              seed the random source, for repeatable runs\n"
    "  --renderer NAME       'software' (default) or 'accelerated'\n"
    "  --ads house|off       'house' (default): the game's own advert cards; 'off': no adverts\n"
    "  --unpaced             with --script in a window: run the frames as fast as they are\n"
    "                        drawn instead of 60 a second\n"
    "  --verbose             also write the debug log to standard error (it is always kept in\n"
    "                        tessaro.log in the data folder)\n"
    "  --help                show this help\n"
    "  --version             show the version\n";

struct Options {
  bool headless = false;
  std::optional<std::string> script;
  std::optional<std::string> dataDir;
  std::optional<uint32_t> seed;
  std::string renderer = "software";
  bool unpaced = false;
  bool verbose = false;
  bool adsOff = false;
};

int UsageError(const std::string& msg) {
  std::cerr << "tessaro: " << msg << "\n" << kUsage;
  return 2;
}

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

bool ParseSeed(const std::string& s, uint32_t& out) {
  try {
    size_t used = 0;
    long long v = std::stoll(s, &used);
    if (used != s.size()) return false;
    out = static_cast<uint32_t>(v);
    return true;
  } catch (...) {
    return false;
  }
}
}  // namespace

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      std::cout << "Tessaro " << TESSARO_VERSION << ": slide numbered tiles home on hexagonal boards.\n" << kUsage;
      return 0;
    } else if (a == "--version") {
      std::cout << "tessaro " << TESSARO_VERSION << "\n";
      return 0;
    } else if (a == "--verbose") {
      opt.verbose = true;
    } else if (a == "--headless") {
      opt.headless = true;
    } else if (a == "--script") {
      if (!value(v)) return UsageError("--script needs a file");
      opt.script = v;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return UsageError("--data-dir needs a folder");
      opt.dataDir = v;
    } else if (a == "--seed") {
      uint32_t s = 0;
      if (!value(v) || !ParseSeed(v, s)) return UsageError("--seed needs a whole number");
      opt.seed = s;
    } else if (a == "--ads") {
      if (!value(v) || (v != "house" && v != "off")) return UsageError("--ads is 'house' or 'off'");
      opt.adsOff = v == "off";
    } else if (a == "--unpaced") {
      opt.unpaced = true;
    } else if (a == "--renderer") {
      if (!value(v) || (v != "software" && v != "accelerated")) return UsageError("--renderer is 'software' or 'accelerated'");
      opt.renderer = v;
    } else {
      return UsageError("unknown option '" + a + "'");
    }
  }
  if (opt.headless && !opt.script) return UsageError("--headless needs --script");
  if (opt.unpaced && !opt.script) return UsageError("--unpaced needs --script");
  // Checked before anything starts, so that a bad script leaves the data folder untouched.
  std::ifstream scriptFile;
  if (opt.script && *opt.script != "-") {
    std::string why;
    if (!OpenScript(*opt.script, scriptFile, why)) {
      std::cerr << "tessaro: cannot read script " << *opt.script << ": " << why << "\n";
      return 2;
    }
  }

  std::string dataDir = opt.dataDir ? *opt.dataDir : DataFolder::DefaultRoot();
  {
    // One absolute folder for everything kept in it, whatever the working directory.
    std::error_code ec;
    auto abs = std::filesystem::absolute(dataDir, ec);
    if (!ec) dataDir = abs.lexically_normal().string();
    while (dataDir.size() > 1 && dataDir.back() == '/') dataDir.pop_back();
  }
  auto folder = std::make_unique<DataFolder>(dataDir);
  folder->Ensure();
  // Debug lines (the records file's chatter, the sound device's complaints) stay off the
  // player's terminal unless asked for.
  DebugLog::SetVerbose(opt.verbose);
  DebugLog::OpenFile(dataDir + "/tessaro.log");
  // Two copies on one folder would each overwrite the other's progress.
  std::string lockWhy;
  DataFolder::LockResult lock = folder->Lock(lockWhy);
  if (lock == DataFolder::LockResult::kHeldElsewhere) {
    std::cerr << "tessaro: another copy of the game is already using the data folder " << dataDir
              << "; close it first\n";
    return 1;
  }
  if (lock == DataFolder::LockResult::kUnavailable)
    DebugLog::Log("Data folder '" + dataDir + "' is not locked (" + lockWhy + "); a second copy would not be stopped");

  Engine* enginePtr = nullptr;
  Engine::Services services;
  services.folder = std::move(folder);
  services.store = SqlitePreferenceStore::Open(dataDir + "/prefs.db");
  uint32_t seed = opt.seed ? *opt.seed : std::random_device{}();
  services.random = std::make_unique<RandomSource>(seed);
  // The house network draws from a stream of its own, made from the same seed, so that
  // adverts loading never shift the board shuffles of a seeded run.
  auto houseAds = std::make_unique<HouseAdNetwork>(seed ^ 0x9e3779b9u,
                                                   opt.adsOff ? HouseAdNetwork::Fill::Empty : HouseAdNetwork::Fill::Random);
  // Reminders are kept in the data folder; only a person's run hands them to the desktop.
  services.notifications = std::make_unique<DesktopNotificationScheduler>(
      dataDir + "/pending-reminders.json",
      [&enginePtr]() -> int64_t { return enginePtr ? enginePtr->Clock().UnixSeconds() : static_cast<int64_t>(std::time(nullptr)); },
      !opt.script);
  SimulatedClock* simClock = nullptr;
  if (opt.script) {
    // Scripted runs see a clock that advances with the simulated frames.
    auto clock = std::make_unique<SimulatedClock>(static_cast<int64_t>(std::time(nullptr)), [&enginePtr]() -> int64_t {
      return enginePtr ? enginePtr->UnscaledTicks() : 0;
    });
    simClock = clock.get();
    services.clock = std::move(clock);
  }
  if (!opt.headless) {
    auto app = std::make_unique<DesktopAppServices>();
    app->copyToClipboard = [](const std::string& text) { return SdlBackend::SetClipboardText(text); };
    services.app = std::move(app);
  }

  // The pictures and sounds are named by the game; the backends draw and play them by name.
  GameArt::Register();
  GameSounds::Register();
  std::unique_ptr<SdlBackend> backend;
  if (!opt.headless) {
    // The window plays its sounds through the sound device (silently when there is none).
    services.audio = std::make_unique<SdlAudio>();
    backend = std::make_unique<SdlBackend>();
  }

  Engine engine(std::move(services));
  enginePtr = &engine;
  if (simClock) simClock->Set(static_cast<int64_t>(std::time(nullptr)));
  NetworkClients::Register(engine, std::move(houseAds));
  // The analytics events never leave the machine: the newest of them are kept here.
  engine.AnalyticsOut().AttachLog(dataDir + "/analytics-events.jsonl", [&engine] { return engine.Clock().UnixSeconds(); });
  Scenes::Register(engine);

  std::unique_ptr<SdlBackend> offscreen;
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

  ScriptRunner runner(engine, simClock, hooks, std::cout, std::cerr);
  int rc = *opt.script == "-" ? runner.Run(std::cin) : runner.Run(scriptFile);
  std::cout.flush();
  if (rc != 0) {
    // Nothing more may happen to the store after a bad line: leave without running teardown.
    std::cerr.flush();
    std::_Exit(rc);
  }

  return 0;
}
