// The game's audio source on SDL: synthesised clips mixed into one output stream.
#pragma once
#include <atomic>
#include <condition_variable>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"
#include "platform/AudioSource.h"

// Nothing slow happens in the constructor, so the window can open first: the clips are
// synthesised on a background thread, and the device opens only when OpenDevice is called
// (the window backend does so once its first frame is on screen and the clips are ready).
class SdlAudio final : public AudioSource {
 public:
  // Audio drivers tried in turn; "" is SDL's own choice. When none opens, the game runs
  // silent: plays are still recorded, nothing is heard, nothing fails.
  static std::vector<std::string> DefaultDrivers() { return {"", "dummy"}; }

  // Starts synthesising the clips of every registered sound recipe in the background (so the
  // recipes are registered first); opens no device.
  explicit SdlAudio(std::vector<std::string> drivers = DefaultDrivers());
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // A clip that is not synthesised yet is recorded as played but not heard.
  void PlayOneShot(const std::string& clip) override;
  // Once a frame: applies a change of `mute` at once (cutting what plays) and pauses the
  // device while nothing has played for a while, so an idle game costs no audio work.
  void Update();

  // True once every clip is synthesised (never goes back to false).
  bool ClipsReady() const { return ready_.load(std::memory_order_acquire); }
  // Blocks until the clips are ready or the timeout passes; ClipsReady() after.
  bool WaitForClips(std::chrono::milliseconds timeout);
  // Tries the drivers in turn, once; later calls do nothing. Main thread only (SDL's audio
  // set-up is not to be raced with the window's). True when a device is open.
  bool OpenDevice();
  // Whether OpenDevice has run (whatever its outcome).
  bool DeviceTried() const { return tried_; }

  bool DeviceOpen() const { return device_ != 0; }
  // The driver in use ("" when silent).
  const std::string& Driver() const { return driver_; }
  audio::Mixer& Mixer() { return mixer_; }
  bool HasClip(const std::string& name) const;

 private:
  static void Callback(void* self, uint8_t* stream, int len);
  bool TryOpen(const std::string& driver);
  void SynthesiseClips();
  std::shared_ptr<const audio::SoundClip> FindClip(const std::string& name) const;

  audio::Mixer mixer_;
  std::vector<std::string> drivers_;
  // Filled by the synthesis thread, read by the game thread: always under clipsMutex_.
  mutable std::mutex clipsMutex_;
  std::condition_variable clipsDone_;
  std::map<std::string, std::shared_ptr<const audio::SoundClip>> clips_;
  std::atomic<bool> ready_{false};
  std::atomic<bool> stop_{false};
  std::thread synth_;
  uint32_t device_ = 0;
  bool tried_ = false;
  bool subsystem_ = false;
  bool paused_ = true;
  std::string driver_;
  std::chrono::steady_clock::time_point lastPlay_{};
};
