// The game's audio source on SDL: synthesised clips mixed into one output stream.
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>

#include "platform/DebugLog.h"

namespace {
constexpr int kChannels = 2;
// Pausing sooner would click at the end of long clips; the longest lasts under two seconds.
constexpr auto kIdlePause = std::chrono::seconds(3);
}  // namespace

SdlAudio::SdlAudio(std::vector<std::string> drivers)
    : mixer_(audio::kSampleRate, kChannels), drivers_(std::move(drivers)) {
  synth_ = std::thread([this] { SynthesiseClips(); });
}

SdlAudio::~SdlAudio() {
  stop_ = true;
  if (synth_.joinable()) synth_.join();
  // Closing the device waits for a running callback, so the mixer outlives every use.
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::SynthesiseClips() {
  // Clip by clip, each published as soon as it exists; a closing game stops between clips.
  for (const SoundRecipe& recipe : SoundRecipes::All()) {
    if (stop_) return;
    auto clip = std::make_shared<const audio::SoundClip>(audio::Render(recipe));
    std::lock_guard<std::mutex> lock(clipsMutex_);
    clips_[recipe.name] = std::move(clip);
  }
  {
    std::lock_guard<std::mutex> lock(clipsMutex_);
    ready_.store(true, std::memory_order_release);
  }
  clipsDone_.notify_all();
}

bool SdlAudio::WaitForClips(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(clipsMutex_);
  return clipsDone_.wait_for(lock, timeout, [this] { return ready_.load(std::memory_order_acquire); });
}

std::shared_ptr<const audio::SoundClip> SdlAudio::FindClip(const std::string& name) const {
  std::lock_guard<std::mutex> lock(clipsMutex_);
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

bool SdlAudio::HasClip(const std::string& name) const { return FindClip(name) != nullptr; }

bool SdlAudio::OpenDevice() {
  if (tried_) return device_ != 0;
  tried_ = true;
  bool opened = false;
  // The sound library prints its own complaints to standard error; they belong in the log.
  DebugLog::StderrToLogDuring([&] {
    for (const std::string& d : drivers_)
      if (!opened && TryOpen(d)) opened = true;
  });
  if (!opened) DebugLog::Log("No audio device could be opened; the game runs silent");
  return opened;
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
  std::shared_ptr<const audio::SoundClip> c = FindClip(clip);
  if (!c) {
    // A known clip missing here is still being synthesised (the game has just started):
    // it goes unheard, with no complaint.
    if (!SoundRecipes::Find(clip))
      DebugLog::Log("Unknown sound clip \"" + clip + "\"");
    return;
  }
  // Before the device opens nothing would drain the voices; they would all sound at once later.
  if (!device_) return;
  mixer_.Play(std::move(c));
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
