// Renders recipes into clips: sines, soft triangles, bells, levelling and quantising.
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace audio {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// -3 dBFS: leaves the mixer's linear range room for one clip at full level.
constexpr double kPeakDb = -3.0;
constexpr double kFadeInSec = 0.0015;
constexpr double kFadeOutSec = 0.008;

// Float canvas the effects are drawn on before levelling and quantising.
struct Canvas final : SoundCanvas {
  int channels;
  int frames;
  std::vector<float> data;  // interleaved

  Canvas(int ch, double seconds)
      : channels(ch), frames(static_cast<int>(std::lround(seconds * kSampleRate))),
        data(static_cast<size_t>(frames) * ch, 0.0f) {}

  int SampleRate() const override { return kSampleRate; }
  int Frames() const override { return frames; }
  void AddTone(const Tone& t) override;
  void AddBell(double start, double freq, double amp, double decay, double pan) override;

  // Equal-power panning.
  void Add(int frame, double value, double pan) override {
    if (frame < 0 || frame >= frames) return;
    if (channels == 1) {
      data[frame] += static_cast<float>(value);
      return;
    }
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
    // Scaled so that a centred voice keeps its mono level in each channel.
    data[2 * frame] += static_cast<float>(value * std::cos(angle) * std::sqrt(2.0));
    data[2 * frame + 1] += static_cast<float>(value * std::sin(angle) * std::sqrt(2.0));
  }
};

// Odd harmonics of a triangle, stopped short of the top of the band so nothing aliases.
double Waveform(Wave wave, double phase, double freq) {
  if (wave == Wave::Sine) return std::sin(phase);
  double v = 0;
  for (int k = 1, sign = 1; k <= 7; k += 2, sign = -sign) {
    if (k * freq > 18000.0) break;
    v += sign * std::sin(k * phase) / (k * k);
  }
  return v * 8.0 / (kPi * kPi);
}

// Raised-cosine attack into an exponential decay; runs until it is inaudible.
void AddTone(Canvas& c, const Tone& t) {
  const int first = static_cast<int>(std::lround(t.start * kSampleRate));
  const double target = t.f1 > 0 ? t.f1 : t.f0;
  double phase = 0;
  for (int i = 0; first + i < c.frames; ++i) {
    const double time = static_cast<double>(i) / kSampleRate;
    double env;
    if (time < t.attack) {
      env = 0.5 - 0.5 * std::cos(kPi * time / t.attack);
    } else {
      env = std::exp(-(time - t.attack) / t.decay);
      if (env < 1e-4) break;
    }
    const double freq = target + (t.f0 - target) * std::exp(-time / t.glide);
    c.Add(first + i, t.amp * env * Waveform(t.wave, phase, freq), t.pan);
    phase += kTwoPi * freq / kSampleRate;
    if (phase > kTwoPi) phase -= kTwoPi;
  }
}

// Inharmonic partials of a small struck bell; the high ones die first.
void AddBell(Canvas& c, double start, double freq, double amp, double decay, double pan) {
  struct Partial {
    double ratio, gain, decayScale;
  };
  static const Partial partials[] = {
      {1.0, 1.0, 1.0}, {2.0, 0.55, 0.6}, {2.76, 0.4, 0.45}, {5.40, 0.22, 0.25}, {8.93, 0.12, 0.15}};
  for (const Partial& p : partials) {
    if (p.ratio * freq > 18000.0) continue;
    Tone t;
    t.start = start;
    t.f0 = freq * p.ratio;
    t.attack = 0.0015;
    t.decay = decay * p.decayScale;
    t.amp = amp * p.gain;
    t.pan = pan;
    AddTone(c, t);
  }
}

// Brings the peak to the target level, fades the ends to silence, and quantises.
SoundClip Finish(std::string name, Canvas& c) {
  const int fadeIn = static_cast<int>(kFadeInSec * kSampleRate);
  const int fadeOut = static_cast<int>(kFadeOutSec * kSampleRate);
  for (int f = 0; f < c.frames; ++f) {
    double g = 1.0;
    if (f < fadeIn) g = 0.5 - 0.5 * std::cos(kPi * f / fadeIn);
    const int fromEnd = c.frames - 1 - f;
    if (fromEnd < fadeOut) g *= 0.5 - 0.5 * std::cos(kPi * fromEnd / fadeOut);
    for (int ch = 0; ch < c.channels; ++ch) c.data[static_cast<size_t>(f) * c.channels + ch] *= g;
  }
  double peak = 0;
  double mean = 0;
  for (float v : c.data) mean += v;
  mean /= std::max<size_t>(1, c.data.size());
  // Remove any DC the noise or an asymmetric decay left behind, but only where the
  // fades allow it, so the ends stay at zero.
  for (int f = 0; f < c.frames; ++f) {
    double g = 1.0;
    if (f < fadeIn) g = 0.5 - 0.5 * std::cos(kPi * f / fadeIn);
    const int fromEnd = c.frames - 1 - f;
    if (fromEnd < fadeOut) g *= 0.5 - 0.5 * std::cos(kPi * fromEnd / fadeOut);
    for (int ch = 0; ch < c.channels; ++ch) {
      float& v = c.data[static_cast<size_t>(f) * c.channels + ch];
      v = static_cast<float>(v - mean * g);
      peak = std::max(peak, std::fabs(static_cast<double>(v)));
    }
  }
  const double full = 32767.0 * std::pow(10.0, kPeakDb / 20.0);
  const double scale = peak > 0 ? full / peak : 0.0;
  SoundClip clip;
  clip.name = std::move(name);
  clip.sampleRate = kSampleRate;
  clip.channels = c.channels;
  clip.samples.resize(c.data.size());
  for (size_t i = 0; i < c.data.size(); ++i) {
    const long v = std::lround(c.data[i] * scale);
    clip.samples[i] = static_cast<int16_t>(std::clamp<long>(v, -32000, 32000));
  }
  return clip;
}

}  // namespace

void Canvas::AddTone(const Tone& t) { audio::AddTone(*this, t); }
void Canvas::AddBell(double start, double freq, double amp, double decay, double pan) {
  audio::AddBell(*this, start, freq, amp, decay, pan);
}

SoundClip Render(const SoundRecipe& recipe) {
  Canvas c(std::clamp(recipe.channels, 1, 2), recipe.seconds);
  if (recipe.draw) recipe.draw(c);
  return Finish(recipe.name, c);
}

}  // namespace audio
