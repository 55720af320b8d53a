// Software mixer for one output stream: overlapping one-shot effects summed into 16-bit PCM.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/Synth.h"

namespace audio {

// One game thread calls Play/SetMuted/StopAll while one audio thread calls Mix; every
// member is safe to call from either.
class Mixer {
 public:
  static constexpr int kDefaultMaxVoices = 16;
  // Below this level the sum passes unchanged; above it is bent smoothly towards full scale.
  static constexpr int kLimiterKnee = 24576;

  // channels: 1 (mono) or 2 (interleaved stereo); anything else is taken as 2.
  // maxVoices below 1 is taken as 1.
  explicit Mixer(int sampleRate = kSampleRate, int channels = 2,
                 int maxVoices = kDefaultMaxVoices);

  // Starts the clip from its beginning, on top of whatever already plays. The clip is
  // copied, so the caller's object may go away. Returns false (and plays nothing) when
  // muted, when the clip is empty, or when its rate or channel count cannot be played.
  // When all voices are busy, the oldest is dropped to make room.
  bool Play(const SoundClip& clip, float gain = 1.0f);
  // As above without copying the samples; the mixer keeps the clip alive while it plays.
  bool Play(std::shared_ptr<const SoundClip> clip, float gain = 1.0f);

  // Writes frames * Channels() samples to out: the sum of the active voices, limited so
  // it never wraps. Voices that reach their end are dropped. Muted or idle: silence.
  void Mix(int16_t* out, int frames);

  // Muting also stops what plays, so nothing resumes half-way when sound comes back.
  void SetMuted(bool muted);
  bool IsMuted() const;
  void StopAll();

  int ActiveVoices() const;
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  int MaxVoices() const { return maxVoices_; }

  // The limiter applied to every summed sample; exposed for tests and for the device code.
  static int16_t Limit(float sum);

 private:
  struct Voice {
    std::shared_ptr<const SoundClip> clip;
    int frame = 0;
    float gain = 1.0f;
  };

  const int sampleRate_;
  const int channels_;
  const int maxVoices_;
  mutable std::mutex mutex_;
  bool muted_ = false;
  std::vector<Voice> voices_;  // oldest first
  std::vector<float> scratch_;
};

}  // namespace audio
