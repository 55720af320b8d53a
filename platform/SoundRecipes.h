// The game's sound effects by name: each recipe draws its clip onto a canvas the synthesiser gives it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class Wave { Sine, Triangle };

// One voice: an attack into an exponential decay, with an optional glide in pitch.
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

// Fixed-seed xorshift: the same noise on every machine and every run. A zero state
// would stay zero forever, hence the fallback seed.
class NoiseSource {
 public:
  explicit NoiseSource(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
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

// What a recipe draws on: levelled, faded at the ends and quantised afterwards.
class SoundCanvas {
 public:
  virtual ~SoundCanvas() = default;
  virtual int SampleRate() const = 0;
  virtual int Frames() const = 0;
  // Adds a mono value at a stereo position (-1 left .. 1 right).
  virtual void Add(int frame, double value, double pan) = 0;
  virtual void AddTone(const Tone& tone) = 0;
  // Inharmonic partials of a small struck bell; the high ones die first.
  virtual void AddBell(double start, double freq, double amp, double decay, double pan) = 0;
};

struct SoundRecipe {
  std::string name;
  int channels = 1;
  double seconds = 0;
  std::function<void(SoundCanvas&)> draw;
};

// Recipes keep the order they were first registered in (the order clips are made in);
// registering a name again replaces its recipe. Registration happens before any clip is made.
class SoundRecipes {
 public:
  static void Register(SoundRecipe recipe);
  static const SoundRecipe* Find(const std::string& name);
  static const std::vector<SoundRecipe>& All();
};
