// The recipes of the game's sound effects, registered by the names the game plays them by.
#include "scene/sounds/GameSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/SoundRecipes.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A tile slides: a soft triangle plink gliding down, with a breath of filtered noise.
void DragSound(SoundCanvas& c) {
  Tone body;
  body.f0 = 640;
  body.f1 = 470;
  body.glide = 0.025;
  body.attack = 0.003;
  body.decay = 0.028;
  body.wave = Wave::Triangle;
  c.AddTone(body);
  NoiseSource n(0x5EED0001u);
  double low = 0, lower = 0;
  for (int i = 0; i < c.Frames(); ++i) {
    const double t = static_cast<double>(i) / c.SampleRate();
    low += 0.12 * (n.Next() - low);
    lower += 0.02 * (low - lower);
    const double env = std::sin(kPi * std::min(1.0, t / 0.06));
    c.Add(i, 0.35 * (low - lower) * env * (t < 0.06 ? 1.0 : 0.0), 0);
  }
}

// A button press: a short rounded blip that lifts a little in pitch.
void ButtonSound(SoundCanvas& c) {
  Tone t;
  t.f0 = 820;
  t.f1 = 980;
  t.glide = 0.012;
  t.attack = 0.0015;
  t.decay = 0.016;
  c.AddTone(t);
  Tone tick = t;
  tick.f0 = tick.f1 = 2460;
  tick.decay = 0.004;
  tick.amp = 0.18;
  c.AddTone(tick);
}

// A menu button: two soft rising notes, a fifth apart.
void MenuButtonsSound(SoundCanvas& c) {
  Tone a;
  a.f0 = 640;
  a.f1 = 660;
  a.attack = 0.002;
  a.decay = 0.025;
  a.wave = Wave::Triangle;
  c.AddTone(a);
  Tone b = a;
  b.start = 0.042;
  b.f0 = 960;
  b.f1 = 990;
  b.decay = 0.03;
  b.amp = 0.8;
  c.AddTone(b);
}

// A stone cracks under the hammer: a low thump and a crunchy, grainy noise burst.
void BreakStone(SoundCanvas& c) {
  Tone thump;
  thump.f0 = 150;
  thump.f1 = 62;
  thump.glide = 0.03;
  thump.attack = 0.002;
  thump.decay = 0.05;
  thump.amp = 0.7;
  c.AddTone(thump);
  NoiseSource n(0x570E0B2Eu);
  NoiseSource grains(0x0C2A9C11u);
  double low = 0, band = 0, grain = 1, grainTarget = 1;
  int nextGrain = 0;
  for (int i = 0; i < c.Frames(); ++i) {
    const double t = static_cast<double>(i) / c.SampleRate();
    // Crackle: the noise level jumps every few milliseconds, like fragments snapping.
    if (i >= nextGrain) {
      grainTarget = 0.25 + 0.75 * grains.Unit();
      nextGrain = i + static_cast<int>((0.002 + 0.006 * grains.Unit()) * c.SampleRate());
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
}

// Coins counting up: a run of bright metallic ticks, each a little higher.
void CoinsSound(SoundCanvas& c) {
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
    c.AddTone(tick);
    Tone shimmer = tick;
    shimmer.f0 = base[k] * 1.5;
    shimmer.decay = 0.025;
    shimmer.amp = amp * 0.35;
    c.AddTone(shimmer);
    Tone metal = tick;
    metal.f0 = base[k] * 2.76;
    metal.decay = 0.012;
    metal.amp = amp * 0.15;
    c.AddTone(metal);
  }
}

// A gift opens: two bell strikes, a rising fourth, with a soft glitter on top.
void GiftSound(SoundCanvas& c) {
  c.AddBell(0.0, 784.0, 1.0, 0.30, -0.2);
  c.AddBell(0.12, 1046.5, 0.9, 0.34, 0.2);
  NoiseSource n(0x61F7u);
  for (int k = 0; k < 6; ++k) {
    Tone sparkle;
    sparkle.start = 0.16 + 0.06 * k + 0.02 * n.Unit();
    sparkle.f0 = 3136.0 * (1.0 + 0.25 * n.Unit());
    sparkle.attack = 0.001;
    sparkle.decay = 0.03;
    sparkle.amp = 0.12;
    sparkle.pan = n.Next() * 0.7;
    c.AddTone(sparkle);
  }
}

// A level unlocks: a quick rising major arpeggio of chimes.
void LevelUnlocked(SoundCanvas& c) {
  const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
  for (int k = 0; k < 4; ++k) {
    Tone chime;
    chime.start = 0.06 * k;
    chime.f0 = notes[k];
    chime.attack = 0.002;
    chime.decay = 0.12;
    chime.amp = 0.8;
    c.AddTone(chime);
    Tone octave = chime;
    octave.f0 = notes[k] * 2.0;
    octave.decay = 0.06;
    octave.amp = 0.2;
    c.AddTone(octave);
  }
}

// A level is solved: a wide arpeggio into a held chord, with sparkles across the field.
void LevelCompleteParticles(SoundCanvas& c) {
  const double notes[] = {523.25, 659.25, 783.99, 1046.5, 1318.5};
  for (int k = 0; k < 5; ++k) {
    const double pan = (k % 2 == 0 ? -0.45 : 0.45) * (k == 4 ? 0.0 : 1.0);
    c.AddBell(0.075 * k, notes[k], 0.7, 0.22 + 0.05 * k, pan);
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
    c.AddTone(pad);
  }
  NoiseSource n(0xC0FFEE11u);
  for (int k = 0; k < 14; ++k) {
    Tone sparkle;
    sparkle.start = 0.25 + 0.055 * k + 0.02 * n.Unit();
    sparkle.f0 = 2093.0 * std::pow(2.0, std::floor(n.Unit() * 4.0) / 4.0 + (n.Unit() < 0.5 ? 0.0 : 1.0));
    sparkle.attack = 0.001;
    sparkle.decay = 0.035;
    sparkle.amp = 0.16 * (1.0 - k / 16.0);
    sparkle.pan = n.Next() * 0.9;
    c.AddTone(sparkle);
  }
}

}  // namespace

namespace GameSounds {

void Register() {
  SoundRecipes::Register({"dragSound", 1, 0.11, DragSound});
  SoundRecipes::Register({"buttonSound", 1, 0.07, ButtonSound});
  SoundRecipes::Register({"breakStone", 1, 0.38, BreakStone});
  SoundRecipes::Register({"coinsSound", 1, 0.5, CoinsSound});
  SoundRecipes::Register({"MenubtnsSound", 1, 0.13, MenuButtonsSound});
  SoundRecipes::Register({"GiftSound", 2, 1.0, GiftSound});
  SoundRecipes::Register({"levelUnlocked", 1, 0.65, LevelUnlocked});
  SoundRecipes::Register({"_levelCompleteSetParticleSound", 2, 1.2, LevelCompleteParticles});
}

}  // namespace GameSounds
