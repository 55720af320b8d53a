// The game's audio source on SDL: synthesised clips mixed into one output stream.
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>

#include "platform/DebugLog.h"

namespace {
constexpr int kChannels = 2;
// Pausing sooner would click at the end of long clips; the longest lasts under two seconds.
constexpr auto kIdlePause = std::chrono::seconds(3);
}  // namespace

SdlAudio::SdlAudio(std::vector<std::string> drivers) : mixer_(audio::kSampleRate, kChannels) {
  for (audio::SoundClip& c : audio::SynthesiseAll()) {
    std::string name = c.name;
    clips_[name] = std::make_shared<const audio::SoundClip>(std::move(c));
  }
  for (const std::string& d : drivers)
    if (TryOpen(d)) return;
  DebugLog::Log("No audio device could be opened; the game runs silent");
}

SdlAudio::~SdlAudio() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::TryOpen(const std::string& driver) {
  if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  // The override (a named driver beats SDL_AUDIODRIVER from the environment) is for this
  // attempt only.
  if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!ok) {
    DebugLog::Log("Audio driver " + (driver.empty() ? std::string("(default)") : driver) + " unavailable: " + SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = audio::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device wants, the mixer stays simple.
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    DebugLog::Log("Cannot open the audio device with driver " +
                  (driver.empty() ? std::string("(default)") : driver) + ": " + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  device_ = dev;
  subsystem_ = true;
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : driver;
  paused_ = true;
  return true;
}

void SdlAudio::Callback(void* self, uint8_t* stream, int len) {
  auto* a = static_cast<SdlAudio*>(self);
  a->mixer_.Mix(reinterpret_cast<int16_t*>(stream), len / static_cast<int>(sizeof(int16_t) * kChannels));
}

void SdlAudio::PlayOneShot(const std::string& clip) {
  AudioSource::PlayOneShot(clip);
  mixer_.SetMuted(mute);
  if (mute) return;
  auto it = clips_.find(clip);
  if (it == clips_.end()) {
    DebugLog::Log("Unknown sound clip \"" + clip + "\"");
    return;
  }
  mixer_.Play(it->second);
  lastPlay_ = std::chrono::steady_clock::now();
  if (device_ && paused_) {
    SDL_PauseAudioDevice(device_, 0);
    paused_ = false;
  }
}

void SdlAudio::Update() {
  if (mixer_.IsMuted() != mute) mixer_.SetMuted(mute);
  if (device_ && !paused_ && mixer_.ActiveVoices() == 0 &&
      std::chrono::steady_clock::now() - lastPlay_ > kIdlePause) {
    SDL_PauseAudioDevice(device_, 1);
    paused_ = true;
  }
}
