// The game's sound effects, generated in code as 16-bit PCM; no sound file is ever loaded.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace audio {

// Every clip is rendered at this rate; the mixer runs at it too.
inline constexpr int kSampleRate = 48000;

// A finished effect: interleaved signed 16-bit samples (L R L R ... when stereo).
struct SoundClip {
  std::string name;
  int sampleRate = kSampleRate;
  int channels = 1;
  std::vector<int16_t> samples;

  int Frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
  bool Empty() const { return samples.empty(); }
};

// The names of the effects, in the order SynthesiseAll returns them.
const std::vector<std::string>& ClipNames();

// One effect by name. An unknown name gives a clip with that name and no samples
// (this library has no log; the caller reports it).
SoundClip Synthesise(std::string_view name);

// All eight effects, in ClipNames() order. Deterministic: every call gives the same samples.
std::vector<SoundClip> SynthesiseAll();

}  // namespace audio
