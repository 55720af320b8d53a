// Sums the playing effects into the output stream with a soft limiter.
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audio {

Mixer::Mixer(int sampleRate, int channels, int maxVoices)
    : sampleRate_(sampleRate),
      channels_(channels == 1 ? 1 : 2),
      maxVoices_(std::max(1, maxVoices)) {
  // Reserved up front so that Mix, on the audio thread, never grows the vector.
  voices_.reserve(static_cast<size_t>(maxVoices_) + 1);
}

bool Mixer::Play(const SoundClip& clip, float gain) {
  if (clip.samples.empty()) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (muted_) return false;  // skip the copy: it would be thrown away
  }
  return Play(std::make_shared<const SoundClip>(clip), gain);
}

bool Mixer::Play(std::shared_ptr<const SoundClip> clip, float gain) {
  if (!clip || clip->samples.empty()) return false;
  if (clip->sampleRate != sampleRate_) return false;
  if (clip->channels != 1 && clip->channels != 2) return false;
  if (clip->samples.size() % static_cast<size_t>(clip->channels) != 0) return false;
  if (!std::isfinite(gain) || gain < 0.0f) return false;
  std::shared_ptr<const SoundClip> dropped;  // released outside the lock
  std::lock_guard<std::mutex> lock(mutex_);
  if (muted_) return false;
  if (static_cast<int>(voices_.size()) >= maxVoices_) {
    dropped = std::move(voices_.front().clip);
    voices_.erase(voices_.begin());
  }
  voices_.push_back(Voice{std::move(clip), 0, gain});
  return true;
}

int16_t Mixer::Limit(float sum) {
  const float mag = std::fabs(sum);
  if (!(mag > kLimiterKnee)) {
    if (std::isnan(sum)) return 0;
    return static_cast<int16_t>(std::lrint(sum));
  }
  // tanh keeps the curve continuous in value and slope at the knee and never reaches 1,
  // so however many voices pile up the result stays below full scale.
  constexpr float room = 32767.0f - kLimiterKnee;
  const float bent = kLimiterKnee + room * std::tanh((mag - kLimiterKnee) / room);
  const long v = std::min(32767L, std::lrint(bent));
  return static_cast<int16_t>(sum < 0 ? -v : v);
}

void Mixer::Mix(int16_t* out, int frames) {
  if (!out || frames <= 0) return;
  const size_t count = static_cast<size_t>(frames) * channels_;
  std::lock_guard<std::mutex> lock(mutex_);
  if (muted_ || voices_.empty()) {
    std::memset(out, 0, count * sizeof(int16_t));
    return;
  }
  if (scratch_.size() < count) scratch_.resize(count);
  std::fill(scratch_.begin(), scratch_.begin() + count, 0.0f);
  for (Voice& v : voices_) {
    const SoundClip& c = *v.clip;
    const int total = c.Frames();
    const int n = std::min(frames, total - v.frame);
    const int16_t* src = c.samples.data() + static_cast<size_t>(v.frame) * c.channels;
    for (int f = 0; f < n; ++f) {
      float* dst = scratch_.data() + static_cast<size_t>(f) * channels_;
      if (c.channels == channels_) {
        for (int ch = 0; ch < channels_; ++ch) dst[ch] += src[f * channels_ + ch] * v.gain;
      } else if (c.channels == 1) {
        const float s = src[f] * v.gain;
        dst[0] += s;
        dst[1] += s;
      } else {
        // Stereo into mono: the average, so a centred stereo clip keeps its level.
        dst[0] += (src[2 * f] + src[2 * f + 1]) * 0.5f * v.gain;
      }
    }
    v.frame += n;
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) { return v.frame >= v.clip->Frames(); }),
                voices_.end());
  for (size_t i = 0; i < count; ++i) out[i] = Limit(scratch_[i]);
}

void Mixer::SetMuted(bool muted) {
  std::vector<Voice> stopped;
  std::lock_guard<std::mutex> lock(mutex_);
  muted_ = muted;
  if (muted) {
    stopped.swap(voices_);
    voices_.reserve(static_cast<size_t>(maxVoices_) + 1);
  }
}

bool Mixer::IsMuted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return muted_;
}

void Mixer::StopAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  voices_.clear();
}

int Mixer::ActiveVoices() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(voices_.size());
}

}  // namespace audio
