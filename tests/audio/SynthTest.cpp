// Checks the generated effects: present, audible, of the right length, unclipped, clean at the ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/Synth.h"

namespace {

using audio::SoundClip;

struct Expect {
  const char* name;
  int minMs, maxMs;
};

// Clicks stay short, the celebrations may ring for up to about a second.
const Expect kExpected[] = {
    {"dragSound", 40, 150},
    {"buttonSound", 40, 150},
    {"breakStone", 150, 500},
    {"coinsSound", 200, 700},
    {"MenubtnsSound", 40, 150},
    {"GiftSound", 400, 1200},
    {"levelUnlocked", 300, 900},
    {"_levelCompleteSetParticleSound", 800, 1250},
};

double Rms(const SoundClip& c) {
  double sum = 0;
  for (int16_t s : c.samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / c.samples.size());
}

int Peak(const SoundClip& c, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < to && i < c.samples.size(); ++i) peak = std::max(peak, std::abs(int{c.samples[i]}));
  return peak;
}

class ClipTest : public ::testing::TestWithParam<Expect> {
 protected:
  void SetUp() override { clip = audio::Synthesise(GetParam().name); }
  SoundClip clip;
};

TEST_P(ClipTest, HasFormatAndLength) {
  ASSERT_FALSE(clip.Empty());
  EXPECT_EQ(clip.name, GetParam().name);
  EXPECT_EQ(clip.sampleRate, 48000);
  ASSERT_TRUE(clip.channels == 1 || clip.channels == 2);
  ASSERT_EQ(clip.samples.size() % clip.channels, 0u);
  const double ms = 1000.0 * clip.Frames() / clip.sampleRate;
  EXPECT_GE(ms, GetParam().minMs);
  EXPECT_LE(ms, GetParam().maxMs);
}

TEST_P(ClipTest, IsAudibleAndNotClipped) {
  ASSERT_FALSE(clip.Empty());
  EXPECT_GT(Rms(clip), 1000.0) << "too quiet to hear";
  const int peak = Peak(clip, 0, clip.samples.size());
  // About -3 dBFS: loud enough, with headroom for two or three to overlap gently.
  EXPECT_GT(peak, 32767 * 0.6);
  EXPECT_LT(peak, 32767 * 0.75);
  for (int16_t s : clip.samples) {
    ASSERT_NE(s, 32767);
    ASSERT_NE(s, -32767);
    ASSERT_NE(s, -32768);
  }
}

TEST_P(ClipTest, StartsAndEndsAtSilenceWithoutOffset) {
  ASSERT_FALSE(clip.Empty());
  const size_t n = clip.samples.size();
  const size_t quarterMs = static_cast<size_t>(clip.channels) * clip.sampleRate / 4000;
  // A sample jump at either end is heard as a click.
  for (int ch = 0; ch < clip.channels; ++ch) {
    EXPECT_LE(std::abs(int{clip.samples[ch]}), 64);
    EXPECT_LE(std::abs(int{clip.samples[n - clip.channels + ch]}), 64);
  }
  EXPECT_LT(Peak(clip, 0, quarterMs), 3277);
  EXPECT_LT(Peak(clip, n - quarterMs, n), 3277);
  double mean = 0;
  for (int16_t s : clip.samples) mean += s;
  mean /= n;
  EXPECT_LT(std::fabs(mean), 100.0) << "DC offset thumps when the clip starts";
}

TEST_P(ClipTest, IsDeterministic) {
  const SoundClip again = audio::Synthesise(GetParam().name);
  EXPECT_EQ(clip.samples, again.samples);
}

INSTANTIATE_TEST_SUITE_P(AllClips, ClipTest, ::testing::ValuesIn(kExpected),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           n.erase(std::remove(n.begin(), n.end(), '_'), n.end());
                           return n;
                         });

TEST(SynthesiseAll, GivesEveryClipOnceInNameOrder) {
  const auto clips = audio::SynthesiseAll();
  const auto& names = audio::ClipNames();
  ASSERT_EQ(clips.size(), std::size(kExpected));
  ASSERT_EQ(names.size(), clips.size());
  std::set<std::string> seen;
  for (size_t i = 0; i < clips.size(); ++i) {
    EXPECT_EQ(clips[i].name, names[i]);
    EXPECT_EQ(clips[i].name, kExpected[i].name);
    EXPECT_EQ(clips[i].samples, audio::Synthesise(names[i]).samples);
    seen.insert(clips[i].name);
  }
  EXPECT_EQ(seen.size(), clips.size());
}

TEST(SynthesiseAll, ClipsDifferFromEachOther) {
  const auto clips = audio::SynthesiseAll();
  for (size_t i = 0; i < clips.size(); ++i)
    for (size_t j = i + 1; j < clips.size(); ++j)
      EXPECT_NE(clips[i].samples, clips[j].samples) << clips[i].name << " vs " << clips[j].name;
}

TEST(Synthesise, UnknownNameGivesEmptyClip) {
  for (const char* name : {"", "DragSound", "nope"}) {
    const SoundClip c = audio::Synthesise(name);
    EXPECT_EQ(c.name, name);
    EXPECT_TRUE(c.Empty());
    EXPECT_EQ(c.Frames(), 0);
  }
}

// The stone's crunch comes from noise; a stuck noise source would leave only the thump,
// which crosses zero a few hundred times a second at most.
TEST(Synthesise, StoneIsNoisyAndClickIsTonal) {
  auto crossingsPerSecond = [](const SoundClip& c) {
    int crossings = 0;
    for (size_t i = c.channels; i < c.samples.size(); i += c.channels)
      if ((c.samples[i - c.channels] < 0) != (c.samples[i] < 0)) ++crossings;
    return crossings * double(c.sampleRate) / c.Frames();
  };
  const double stone = crossingsPerSecond(audio::Synthesise("breakStone"));
  const double click = crossingsPerSecond(audio::Synthesise("buttonSound"));
  EXPECT_GT(stone, 2000.0);
  EXPECT_LT(click, 4000.0);
}

}  // namespace
