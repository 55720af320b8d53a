// Turns sound recipes into 16-bit PCM clips; no sound file is ever loaded.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/SoundRecipes.h"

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

// Draws the recipe on a canvas of its length and channels, removes any offset, fades the
// ends to silence and brings the peak to -3 dBFS. Deterministic: every call gives the same
// samples. A recipe that draws nothing gives silence of its length.
SoundClip Render(const SoundRecipe& recipe);

}  // namespace audio
