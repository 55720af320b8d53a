// The game's audio source on SDL: synthesised clips mixed into one output stream.
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"
#include "platform/AudioSource.h"

class SdlAudio final : public AudioSource {
 public:
  // Audio drivers tried in turn; "" is SDL's own choice. When none opens, the game runs
  // silent: plays are still recorded, nothing is heard, nothing fails.
  static std::vector<std::string> DefaultDrivers() { return {"", "dummy"}; }

  explicit SdlAudio(std::vector<std::string> drivers = DefaultDrivers());
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void PlayOneShot(const std::string& clip) override;
  // Once a frame: applies a change of `mute` at once (cutting what plays) and pauses the
  // device while nothing has played for a while, so an idle game costs no audio work.
  void Update();

  bool DeviceOpen() const { return device_ != 0; }
  // The driver in use ("" when silent).
  const std::string& Driver() const { return driver_; }
  audio::Mixer& Mixer() { return mixer_; }
  bool HasClip(const std::string& name) const { return clips_.count(name) != 0; }

 private:
  static void Callback(void* self, uint8_t* stream, int len);
  bool TryOpen(const std::string& driver);

  audio::Mixer mixer_;
  std::map<std::string, std::shared_ptr<const audio::SoundClip>> clips_;
  uint32_t device_ = 0;
  bool subsystem_ = false;
  bool paused_ = true;
  std::string driver_;
  std::chrono::steady_clock::time_point lastPlay_{};
};
