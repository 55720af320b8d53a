// The one place where the game's services are built, for the desktop and the browser alike:
// from the options and what the platform brings, the data folder, the store, the clock, the ad
// networks and analytics, the engine over them and its two scenes.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"

class AppServices;
class AudioSource;
class Engine;
class NotificationScheduler;
class PreferenceStore;
class SimulatedClock;

class GameServices {
 public:
  // What a main brings of its own platform.
  struct Platform {
    // The data folder when the options name none.
    std::string defaultDataDir;
    // Whether a second copy on the same data folder is refused. A page's folder is its own.
    bool lockDataFolder = true;
    // The reminders' scheduler, keeping its pending reminders in `path` and handing them on
    // only when `handOff` (a person's run, not a script); null: kept in memory only.
    std::function<std::unique_ptr<NotificationScheduler>(const std::string& path, std::function<int64_t()> unixSeconds,
                                                         bool handOff)>
        reminders;
    // The store as opened, in the form the platform keeps it (null: as it is).
    std::function<std::unique_ptr<PreferenceStore>(std::unique_ptr<PreferenceStore>)> wrapStore;
    // Made once the game's pictures and sounds are registered (null: the engine's defaults).
    std::function<std::unique_ptr<AppServices>()> app;
    std::function<std::unique_ptr<AudioSource>()> audio;
  };

  // Null when the game must not start, with the reason on standard error and the exit code in
  // `exitCode`.
  static std::unique_ptr<GameServices> Build(const Options& options, Platform platform, int& exitCode);
  ~GameServices();

  Engine& engine() { return *engine_; }
  const std::string& DataDir() const { return dataDir_; }
  // The device clock of a scripted run, which follows the simulated frames; null otherwise.
  SimulatedClock* ScriptClock() const { return scriptClock_; }

 private:
  GameServices() = default;
  std::string dataDir_;
  std::unique_ptr<Engine> engine_;
  SimulatedClock* scriptClock_ = nullptr;
};
