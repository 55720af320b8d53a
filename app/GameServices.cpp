// Start-up: the data folder first (a second copy stops here, before anything is written), then
// every service, the engine, the clients behind the ad networks and analytics, and the scenes.
#include "app/GameServices.h"

#include <ctime>
#include <filesystem>
#include <iostream>
#include <random>

#include "platform/DataFolder.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "platform/HouseAdNetwork.h"
#include "platform/SqlitePreferenceStore.h"
#include "scene/Scenes.h"
#include "scene/art/GameArt.h"
#include "scene/sounds/GameSounds.h"
#include "services/NetworkClients.h"

GameServices::~GameServices() = default;

std::unique_ptr<GameServices> GameServices::Build(const Options& opt, Platform platform, int& exitCode) {
  std::unique_ptr<GameServices> game(new GameServices);
  GameServices* g = game.get();

  std::string dataDir = opt.dataDir ? *opt.dataDir : platform.defaultDataDir;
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
  if (platform.lockDataFolder) {
    // Two copies on one folder would each overwrite the other's progress.
    std::string lockWhy;
    DataFolder::LockResult lock = folder->Lock(lockWhy);
    if (lock == DataFolder::LockResult::kHeldElsewhere) {
      std::cerr << "tessaro: another copy of the game is already using the data folder " << dataDir
                << "; close it first\n";
      exitCode = 1;
      return nullptr;
    }
    if (lock == DataFolder::LockResult::kUnavailable)
      DebugLog::Log("Data folder '" + dataDir + "' is not locked (" + lockWhy + "); a second copy would not be stopped");
  }

  Engine::Services services;
  services.folder = std::move(folder);
  services.store = SqlitePreferenceStore::Open(dataDir + "/prefs.db");
  if (platform.wrapStore) services.store = platform.wrapStore(std::move(services.store));
  g->dataDir_ = dataDir;

  uint32_t seed = opt.seed ? *opt.seed : std::random_device{}();
  services.random = std::make_unique<RandomSource>(seed);
  // The house network draws from a stream of its own, made from the same seed, so that
  // adverts loading never shift the board shuffles of a seeded run.
  auto houseAds = std::make_unique<HouseAdNetwork>(seed ^ 0x9e3779b9u,
                                                   opt.adsOff ? HouseAdNetwork::Fill::Empty : HouseAdNetwork::Fill::Random);
  if (platform.reminders) {
    // Reminders are kept in the data folder; only a person's run hands them on.
    services.notifications = platform.reminders(
        dataDir + "/pending-reminders.json",
        [g]() -> int64_t {
          return g->engine_ ? g->engine_->Clock().UnixSeconds() : static_cast<int64_t>(std::time(nullptr));
        },
        !opt.script);
  }
  if (opt.script) {
    // Scripted runs see a clock that advances with the simulated frames.
    auto clock = std::make_unique<SimulatedClock>(static_cast<int64_t>(std::time(nullptr)), [g]() -> int64_t {
      return g->engine_ ? g->engine_->UnscaledTicks() : 0;
    });
    g->scriptClock_ = clock.get();
    services.clock = std::move(clock);
  }
  if (platform.app) services.app = platform.app();

  // The pictures and sounds are named by the game; the backends draw and play them by name.
  GameArt::Register();
  GameSounds::Register();
  if (platform.audio) services.audio = platform.audio();

  g->engine_ = std::make_unique<Engine>(std::move(services));
  Engine& engine = *g->engine_;
  if (g->scriptClock_) g->scriptClock_->Set(static_cast<int64_t>(std::time(nullptr)));
  NetworkClients::Register(engine, std::move(houseAds));
  // The analytics events never leave the machine: the newest of them are kept here.
  engine.AnalyticsOut().AttachLog(dataDir + "/analytics-events.jsonl", [&engine] { return engine.Clock().UnixSeconds(); });
  Scenes::Register(engine);
  return game;
}
