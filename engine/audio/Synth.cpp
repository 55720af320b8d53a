// Renders the game's effects from sines, soft triangles, bells and filtered noise.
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
struct Canvas {
  int channels;
  int frames;
  std::vector<float> data;  // interleaved

  Canvas(int ch, double seconds)
      : channels(ch), frames(static_cast<int>(std::lround(seconds * kSampleRate))),
        data(static_cast<size_t>(frames) * ch, 0.0f) {}

  // Adds a mono value at a stereo position (-1 left .. 1 right), equal-power.
  void Add(int frame, double value, double pan) {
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

// Fixed-seed xorshift: the same noise on every machine and every run. A zero state
// would stay zero forever, hence the non-zero seeds used below.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  uint32_t NextU32() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Uniform in [-1, 1).
  double Next() { return NextU32() / 2147483648.0 - 1.0; }
  // Uniform in [0, 1).
  double Unit() { return NextU32() / 4294967296.0; }

 private:
  uint32_t state_;
};

enum class Wave { Sine, Triangle };

struct Tone {
  double start = 0;     // seconds into the clip
  double f0 = 440;      // starting frequency
  double f1 = 0;        // frequency it glides to (0: no glide)
  double glide = 0.02;  // time constant of the glide
  double attack = 0.002;
  double decay = 0.05;  // time constant of the exponential decay
  double amp = 1;
  Wave wave = Wave::Sine;
  double pan = 0;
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

// A tile slides: a soft triangle plink gliding down, with a breath of filtered noise.
SoundClip DragSound() {
  Canvas c(1, 0.11);
  Tone body;
  body.f0 = 640;
  body.f1 = 470;
  body.glide = 0.025;
  body.attack = 0.003;
  body.decay = 0.028;
  body.wave = Wave::Triangle;
  AddTone(c, body);
  Noise n(0x5EED0001u);
  double low = 0, lower = 0;
  for (int i = 0; i < c.frames; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    low += 0.12 * (n.Next() - low);
    lower += 0.02 * (low - lower);
    const double env = std::sin(kPi * std::min(1.0, t / 0.06));
    c.Add(i, 0.35 * (low - lower) * env * (t < 0.06 ? 1.0 : 0.0), 0);
  }
  return Finish("dragSound", c);
}

// A button press: a short rounded blip that lifts a little in pitch.
SoundClip ButtonSound() {
  Canvas c(1, 0.07);
  Tone t;
  t.f0 = 820;
  t.f1 = 980;
  t.glide = 0.012;
  t.attack = 0.0015;
  t.decay = 0.016;
  AddTone(c, t);
  Tone tick = t;
  tick.f0 = tick.f1 = 2460;
  tick.decay = 0.004;
  tick.amp = 0.18;
  AddTone(c, tick);
  return Finish("buttonSound", c);
}

// A menu button: two soft rising notes, a fifth apart.
SoundClip MenuButtonsSound() {
  Canvas c(1, 0.13);
  Tone a;
  a.f0 = 640;
  a.f1 = 660;
  a.attack = 0.002;
  a.decay = 0.025;
  a.wave = Wave::Triangle;
  AddTone(c, a);
  Tone b = a;
  b.start = 0.042;
  b.f0 = 960;
  b.f1 = 990;
  b.decay = 0.03;
  b.amp = 0.8;
  AddTone(c, b);
  return Finish("MenubtnsSound", c);
}

// A stone cracks under the hammer: a low thump and a crunchy, grainy noise burst.
SoundClip BreakStone() {
  Canvas c(1, 0.38);
  Tone thump;
  thump.f0 = 150;
  thump.f1 = 62;
  thump.glide = 0.03;
  thump.attack = 0.002;
  thump.decay = 0.05;
  thump.amp = 0.7;
  AddTone(c, thump);
  Noise n(0x570E0B2Eu);
  Noise grains(0x0C2A9C11u);
  double low = 0, band = 0, grain = 1, grainTarget = 1;
  int nextGrain = 0;
  for (int i = 0; i < c.frames; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Crackle: the noise level jumps every few milliseconds, like fragments snapping.
    if (i >= nextGrain) {
      grainTarget = 0.25 + 0.75 * grains.Unit();
      nextGrain = i + static_cast<int>((0.002 + 0.006 * grains.Unit()) * kSampleRate);
    }
    grain += 0.02 * (grainTarget - grain);
    // The cut-off falls as the burst dies, so the tail is duller than the hit.
    const double cutoff = 0.15 + 0.45 * std::exp(-t / 0.05);
    const double prev = low;
    low += cutoff * (n.Next() - low);
    band = low - prev * 0.6;
    const double env = (t < 0.003 ? t / 0.003 : std::exp(-(t - 0.003) / 0.07));
    c.Add(i, 1.4 * band * grain * env, 0);
  }
  return Finish("breakStone", c);
}

// Coins counting up: a run of bright metallic ticks, each a little higher.
SoundClip CoinsSound() {
  Canvas c(1, 0.5);
  const double base[] = {1975.5, 2217.5, 2349.3, 2637.0, 2960.0};
  for (int k = 0; k < 5; ++k) {
    const double start = 0.065 * k;
    const double amp = 1.0 - 0.1 * k;
    Tone tick;
    tick.start = start;
    tick.f0 = base[k];
    tick.attack = 0.001;
    tick.decay = 0.045;
    tick.amp = amp;
    AddTone(c, tick);
    Tone shimmer = tick;
    shimmer.f0 = base[k] * 1.5;
    shimmer.decay = 0.025;
    shimmer.amp = amp * 0.35;
    AddTone(c, shimmer);
    Tone metal = tick;
    metal.f0 = base[k] * 2.76;
    metal.decay = 0.012;
    metal.amp = amp * 0.15;
    AddTone(c, metal);
  }
  return Finish("coinsSound", c);
}

// A gift opens: two bell strikes, a rising fourth, with a soft glitter on top.
SoundClip GiftSound() {
  Canvas c(2, 1.0);
  AddBell(c, 0.0, 784.0, 1.0, 0.30, -0.2);
  AddBell(c, 0.12, 1046.5, 0.9, 0.34, 0.2);
  Noise n(0x61F7u);
  for (int k = 0; k < 6; ++k) {
    Tone sparkle;
    sparkle.start = 0.16 + 0.06 * k + 0.02 * n.Unit();
    sparkle.f0 = 3136.0 * (1.0 + 0.25 * n.Unit());
    sparkle.attack = 0.001;
    sparkle.decay = 0.03;
    sparkle.amp = 0.12;
    sparkle.pan = n.Next() * 0.7;
    AddTone(c, sparkle);
  }
  return Finish("GiftSound", c);
}

// A level unlocks: a quick rising major arpeggio of chimes.
SoundClip LevelUnlocked() {
  Canvas c(1, 0.65);
  const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
  for (int k = 0; k < 4; ++k) {
    Tone chime;
    chime.start = 0.06 * k;
    chime.f0 = notes[k];
    chime.attack = 0.002;
    chime.decay = 0.12;
    chime.amp = 0.8;
    AddTone(c, chime);
    Tone octave = chime;
    octave.f0 = notes[k] * 2.0;
    octave.decay = 0.06;
    octave.amp = 0.2;
    AddTone(c, octave);
  }
  return Finish("levelUnlocked", c);
}

// A level is solved: a wide arpeggio into a held chord, with sparkles across the field.
SoundClip LevelCompleteParticles() {
  Canvas c(2, 1.2);
  const double notes[] = {523.25, 659.25, 783.99, 1046.5, 1318.5};
  for (int k = 0; k < 5; ++k) {
    const double pan = (k % 2 == 0 ? -0.45 : 0.45) * (k == 4 ? 0.0 : 1.0);
    AddBell(c, 0.075 * k, notes[k], 0.7, 0.22 + 0.05 * k, pan);
  }
  // The chord that rings under the tail.
  for (double f : {523.25, 659.25, 783.99}) {
    Tone pad;
    pad.start = 0.3;
    pad.f0 = f;
    pad.attack = 0.08;
    pad.decay = 0.32;
    pad.amp = 0.22;
    pad.wave = Wave::Triangle;
    AddTone(c, pad);
  }
  Noise n(0xC0FFEE11u);
  for (int k = 0; k < 14; ++k) {
    Tone sparkle;
    sparkle.start = 0.25 + 0.055 * k + 0.02 * n.Unit();
    sparkle.f0 = 2093.0 * std::pow(2.0, std::floor(n.Unit() * 4.0) / 4.0 + (n.Unit() < 0.5 ? 0.0 : 1.0));
    sparkle.attack = 0.001;
    sparkle.decay = 0.035;
    sparkle.amp = 0.16 * (1.0 - k / 16.0);
    sparkle.pan = n.Next() * 0.9;
    AddTone(c, sparkle);
  }
  return Finish("_levelCompleteSetParticleSound", c);
}

struct Recipe {
  const char* name;
  SoundClip (*make)();
};

const Recipe kRecipes[] = {
    {"dragSound", DragSound},
    {"buttonSound", ButtonSound},
    {"breakStone", BreakStone},
    {"coinsSound", CoinsSound},
    {"MenubtnsSound", MenuButtonsSound},
    {"GiftSound", GiftSound},
    {"levelUnlocked", LevelUnlocked},
    {"_levelCompleteSetParticleSound", LevelCompleteParticles},
};

}  // namespace

const std::vector<std::string>& ClipNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Recipe& r : kRecipes) v.emplace_back(r.name);
    return v;
  }();
  return names;
}

SoundClip Synthesise(std::string_view name) {
  for (const Recipe& r : kRecipes) {
    if (name == r.name) return r.make();
  }
  SoundClip unknown;
  unknown.name = std::string(name);
  return unknown;
}

std::vector<SoundClip> SynthesiseAll() {
  std::vector<SoundClip> clips;
  for (const Recipe& r : kRecipes) clips.push_back(r.make());
  return clips;
}

}  // namespace audio
