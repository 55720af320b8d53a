// Checks the game's effects as the synthesiser renders them: audible, of the right length, unclipped, clean at the ends, unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/Synth.h"
#include "platform/SoundRecipes.h"
#include "scene/sounds/GameSounds.h"

namespace {

using audio::SoundClip;

struct Expect {
  const char* name;
  int minMs, maxMs;
  uint64_t samplesHash;  // FNV-1a of the samples: a recipe or synthesiser change shows here
};

// Clicks stay short, the celebrations may ring for up to about a second.
const Expect kExpected[] = {
    {"dragSound", 40, 150, 0x4fb22d51d5b00755ULL},
    {"buttonSound", 40, 150, 0x78c26ac38257286dULL},
    {"breakStone", 150, 500, 0x9fa52e613268c5a8ULL},
    {"coinsSound", 200, 700, 0x3de0ee18edc9f92cULL},
    {"MenubtnsSound", 40, 150, 0xc36188e8aaa22b8fULL},
    {"GiftSound", 400, 1200, 0x14ea61fa37b8d05aULL},
    {"levelUnlocked", 300, 900, 0x3b67f1dbde05d4c7ULL},
    {"_levelCompleteSetParticleSound", 800, 1250, 0x2e731b9c0917eac9ULL},
};

uint64_t Fnv(const SoundClip& c) {
  uint64_t h = 1469598103934665603ULL;
  for (int16_t s : c.samples) {
    h ^= static_cast<uint16_t>(s);
    h *= 1099511628211ULL;
  }
  return h;
}

// The game's clip of that name, or an empty clip when no recipe has it.
SoundClip Clip(const std::string& name) {
  GameSounds::Register();
  const SoundRecipe* r = SoundRecipes::Find(name);
  return r ? audio::Render(*r) : SoundClip{};
}

std::vector<SoundClip> AllClips() {
  GameSounds::Register();
  std::vector<SoundClip> clips;
  for (const SoundRecipe& r : SoundRecipes::All()) clips.push_back(audio::Render(r));
  return clips;
}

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
  void SetUp() override { clip = Clip(GetParam().name); }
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

TEST_P(ClipTest, IsDeterministicAndUnchanged) {
  const SoundClip again = Clip(GetParam().name);
  EXPECT_EQ(clip.samples, again.samples);
  EXPECT_EQ(Fnv(clip), GetParam().samplesHash) << std::hex << Fnv(clip);
}

INSTANTIATE_TEST_SUITE_P(AllClips, ClipTest, ::testing::ValuesIn(kExpected),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           n.erase(std::remove(n.begin(), n.end(), '_'), n.end());
                           return n;
                         });

TEST(GameSounds, RegistersEveryClipOnceInOrder) {
  GameSounds::Register();
  GameSounds::Register();  // again: replaces, never duplicates
  const auto& recipes = SoundRecipes::All();
  ASSERT_EQ(recipes.size(), std::size(kExpected));
  for (size_t i = 0; i < recipes.size(); ++i) EXPECT_EQ(recipes[i].name, kExpected[i].name);
}

TEST(GameSounds, ClipsDifferFromEachOther) {
  const auto clips = AllClips();
  for (size_t i = 0; i < clips.size(); ++i)
    for (size_t j = i + 1; j < clips.size(); ++j)
      EXPECT_NE(clips[i].samples, clips[j].samples) << clips[i].name << " vs " << clips[j].name;
}

TEST(GameSounds, NamesAreExact) {
  GameSounds::Register();
  for (const char* name : {"", "DragSound", "nope"}) {
    EXPECT_EQ(SoundRecipes::Find(name), nullptr) << name;
    EXPECT_TRUE(Clip(name).Empty());
  }
}

// What the synthesiser itself does with a recipe, whatever the game's recipes are.
TEST(Render, SilentRecipeGivesSilenceOfItsLength) {
  for (int channels : {1, 2}) {
    const SoundClip c = audio::Render({"quiet", channels, 0.25, nullptr});
    EXPECT_EQ(c.name, "quiet");
    EXPECT_EQ(c.channels, channels);
    EXPECT_EQ(c.Frames(), 12000);
    EXPECT_TRUE(std::all_of(c.samples.begin(), c.samples.end(), [](int16_t s) { return s == 0; }));
  }
}

TEST(Render, OutOfRangeChannelsAreClampedAndPanningSplitsStereo) {
  EXPECT_EQ(audio::Render({"none", 0, 0.1, nullptr}).channels, 1);
  EXPECT_EQ(audio::Render({"many", 6, 0.1, nullptr}).channels, 2);
  // A tone panned hard left is heard only on the left.
  const SoundClip left = audio::Render({"left", 2, 0.1, [](SoundCanvas& c) {
                                          Tone t;
                                          t.pan = -1;
                                          c.AddTone(t);
                                        }});
  int peakL = 0, peakR = 0;
  for (size_t i = 0; i + 1 < left.samples.size(); i += 2) {
    peakL = std::max(peakL, std::abs(int{left.samples[i]}));
    peakR = std::max(peakR, std::abs(int{left.samples[i + 1]}));
  }
  EXPECT_GT(peakL, 20000);
  EXPECT_LT(peakR, 200);
}

TEST(SoundRecipes, RegisteringANameAgainReplacesItInPlace) {
  GameSounds::Register();
  const size_t before = SoundRecipes::All().size();
  const SoundRecipe original = *SoundRecipes::Find("buttonSound");
  SoundRecipes::Register({"buttonSound", 1, 0.5, nullptr});
  EXPECT_EQ(SoundRecipes::All().size(), before);
  EXPECT_EQ(SoundRecipes::All()[1].name, "buttonSound");
  EXPECT_DOUBLE_EQ(SoundRecipes::Find("buttonSound")->seconds, 0.5);
  SoundRecipes::Register(original);
  EXPECT_EQ(Fnv(Clip("buttonSound")), kExpected[1].samplesHash);
}

// The stone's crunch comes from noise; a stuck noise source would leave only the thump,
// which crosses zero a few hundred times a second at most.
TEST(GameSounds, StoneIsNoisyAndClickIsTonal) {
  auto crossingsPerSecond = [](const SoundClip& c) {
    int crossings = 0;
    for (size_t i = c.channels; i < c.samples.size(); i += c.channels)
      if ((c.samples[i - c.channels] < 0) != (c.samples[i] < 0)) ++crossings;
    return crossings * double(c.sampleRate) / c.Frames();
  };
  const double stone = crossingsPerSecond(Clip("breakStone"));
  const double click = crossingsPerSecond(Clip("buttonSound"));
  EXPECT_GT(stone, 2000.0);
  EXPECT_LT(click, 4000.0);
}

}  // namespace
