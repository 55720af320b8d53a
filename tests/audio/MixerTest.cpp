// Checks the software mixer: summing, limiting, muting, voice lifetime and the voice cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>

#include "engine/audio/Mixer.h"
#include "platform/SoundRecipes.h"
#include "scene/sounds/GameSounds.h"

namespace {

using audio::Mixer;
using audio::SoundClip;

// Builds a clip that holds one value throughout, so the mixed output can be worked out by hand. A
// frame is one sample per channel, hence frames * channels samples; the clip's own default rate is
// kept, which the 48000 Hz mixers here accept.
SoundClip Constant(int16_t value, int frames, int channels = 1) {
  SoundClip c;
  c.name = "test";
  c.channels = channels;
  c.samples.assign(static_cast<size_t>(frames) * channels, value);
  return c;
}

std::vector<int16_t> MixOut(Mixer& m, int frames) {
  // Prefilled with a value that is not silence, so samples the mixer failed to write would be
  // noticed.
  std::vector<int16_t> out(static_cast<size_t>(frames) * m.Channels(), 12345);
  m.Mix(out.data(), frames);
  return out;
}

TEST(Mixer, IdleGivesSilenceOverwritingTheBuffer) {
  Mixer m(48000, 2);
  for (int16_t s : MixOut(m, 64)) ASSERT_EQ(s, 0);
}

// After 10 frames of the first clip alone, both overlap for the 50 frames of the second: 1000 -
// 3000 = -2000. The first has then used 70 of its 100 frames and is the one voice left.
TEST(Mixer, SumsOverlappingClips) {
  Mixer m(48000, 1);
  ASSERT_TRUE(m.Play(Constant(1000, 100)));
  auto a = MixOut(m, 10);
  for (int16_t s : a) ASSERT_EQ(s, 1000);
  ASSERT_TRUE(m.Play(Constant(-3000, 50)));
  auto b = MixOut(m, 60);
  for (int f = 0; f < 50; ++f) ASSERT_EQ(b[f], -2000) << f;
  for (int f = 50; f < 60; ++f) ASSERT_EQ(b[f], 1000) << f;
  EXPECT_EQ(m.ActiveVoices(), 1);
}

TEST(Mixer, GainScalesAVoice) {
  Mixer m(48000, 1);
  ASSERT_TRUE(m.Play(Constant(1000, 10), 0.5f));
  EXPECT_EQ(MixOut(m, 1)[0], 500);
}

TEST(Mixer, MonoClipFillsBothChannelsAndStereoIsAveragedToMono) {
  Mixer stereo(48000, 2);
  ASSERT_TRUE(stereo.Play(Constant(700, 4)));
  // Reading all 4 frames also ends this clip, so it does not add to the stereo clip played next.
  for (int16_t s : MixOut(stereo, 4)) EXPECT_EQ(s, 700);

  SoundClip lr;
  lr.channels = 2;
  // Samples are interleaved left, right: two frames of 1000 and 3000, which average to 2000 in
  // mono.
  lr.samples = {1000, 3000, 1000, 3000};
  ASSERT_TRUE(stereo.Play(lr));
  EXPECT_EQ(MixOut(stereo, 2), (std::vector<int16_t>{1000, 3000, 1000, 3000}));

  Mixer mono(48000, 1);
  ASSERT_TRUE(mono.Play(lr));
  EXPECT_EQ(MixOut(mono, 2), (std::vector<int16_t>{2000, 2000}));
}

// Sums far past full scale must bend towards it, never wrap to the other sign.
TEST(Mixer, SaturatesInsteadOfWrapping) {
  struct Case {
    int16_t value;
    int copies;
  };
  // Each sum is beyond the 16-bit range. Two copies of 30000 make 60000, which would wrap to 60000
  // - 65536 = -5536, so testing the sign side of the knee catches wrapping.
  for (Case c : {Case{30000, 2}, Case{-30000, 2}, Case{32767, 16}, Case{-32768, 16}, Case{20000, 3}}) {
    Mixer m(48000, 1);
    for (int i = 0; i < c.copies; ++i) ASSERT_TRUE(m.Play(Constant(c.value, 8)));
    for (int16_t s : MixOut(m, 8)) {
      if (c.value > 0) {
        EXPECT_GT(s, Mixer::kLimiterKnee) << c.value << " x" << c.copies;
      } else {
        EXPECT_LT(s, -Mixer::kLimiterKnee) << c.value << " x" << c.copies;
      }
      EXPECT_LE(std::abs(int{s}), 32767);
    }
  }
}

TEST(Mixer, LimiterIsLinearBelowKneeAndMonotonicAbove) {
  const struct {
    float in;
    int out;
  } linear[] = {{0, 0}, {1, 1}, {-1, -1}, {12345, 12345}, {-24576, -24576}, {24576, 24576}};
  // The last two inputs sit exactly on the bend, which still belongs to the part passed through
  // unchanged.
  for (auto c : linear) EXPECT_EQ(Mixer::Limit(c.in), c.out) << c.in;
  int prev = Mixer::Limit(24576);
  for (float x = 24600; x < 200000; x += 500) {
    const int y = Mixer::Limit(x);
    ASSERT_GE(y, prev) << x;
    ASSERT_LE(y, 32767);
    // The curve is symmetric, so positive and negative peaks are bent alike.
    ASSERT_EQ(Mixer::Limit(-x), -y);
    prev = y;
  }
  EXPECT_GT(prev, 32000);
  // Infinity ends at full scale and a NaN becomes silence, so neither reaches an integer
  // conversion with no defined result.
  EXPECT_EQ(Mixer::Limit(std::numeric_limits<float>::infinity()), 32767);
  EXPECT_EQ(Mixer::Limit(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Mixer, MuteSilencesAndIgnoresNewPlays) {
  Mixer m(48000, 1);
  ASSERT_TRUE(m.Play(Constant(1000, 1000)));
  m.SetMuted(true);
  EXPECT_TRUE(m.IsMuted());
  // Muting discards the voices instead of pausing them. The clip still had frames left, yet the
  // silence after unmuting shows that it does not resume.
  EXPECT_EQ(m.ActiveVoices(), 0);
  EXPECT_FALSE(m.Play(Constant(1000, 1000)));
  for (int16_t s : MixOut(m, 100)) ASSERT_EQ(s, 0);
  // Back on: the clips started while muted do not appear, new ones do.
  m.SetMuted(false);
  for (int16_t s : MixOut(m, 100)) ASSERT_EQ(s, 0);
  ASSERT_TRUE(m.Play(Constant(1000, 10)));
  EXPECT_EQ(MixOut(m, 1)[0], 1000);
}

// The clip's 50 frames split into 30 in the first call and 20 in the second, whose other 20 must
// be zeros.
TEST(Mixer, FinishedVoicesAreDroppedAndTheRestIsSilent) {
  Mixer m(48000, 1);
  ASSERT_TRUE(m.Play(Constant(500, 50)));
  MixOut(m, 30);
  EXPECT_EQ(m.ActiveVoices(), 1);
  auto out = MixOut(m, 40);
  EXPECT_EQ(m.ActiveVoices(), 0);
  for (int f = 0; f < 20; ++f) EXPECT_EQ(out[f], 500);
  for (int f = 20; f < 40; ++f) EXPECT_EQ(out[f], 0);
}

TEST(Mixer, VoiceLimitDropsTheOldest) {
  // With room for 4 voices the fifth clip pushes out the first, so the sum is 31 - 1 = 30.
  Mixer m(48000, 1, 4);
  // Powers of two, so the sum tells which voices are still there.
  for (int16_t v : {1, 2, 4, 8, 16}) ASSERT_TRUE(m.Play(Constant(v, 10)));
  EXPECT_EQ(m.ActiveVoices(), 4);
  EXPECT_EQ(MixOut(m, 1)[0], 2 + 4 + 8 + 16);
}

TEST(Mixer, RejectsClipsItCannotPlay) {
  Mixer m(48000, 2);
  SoundClip wrongRate = Constant(1, 10);
  wrongRate.sampleRate = 44100;
  SoundClip wrongChannels = Constant(1, 10, 3);
  SoundClip ragged = Constant(1, 10, 2);
  // 19 samples for 2 channels leave the last frame without its right half.
  ragged.samples.pop_back();
  EXPECT_FALSE(m.Play(SoundClip{}));
  EXPECT_FALSE(m.Play(wrongRate));
  EXPECT_FALSE(m.Play(wrongChannels));
  EXPECT_FALSE(m.Play(ragged));
  EXPECT_FALSE(m.Play(std::shared_ptr<const SoundClip>{}));
  EXPECT_FALSE(m.Play(Constant(1, 10), -1.0f));
  EXPECT_EQ(m.ActiveVoices(), 0);
  m.Mix(nullptr, 10);  // tolerated, nothing written
  // Asking for zero frames must leave the buffer alone, so the 7s stay.
  std::vector<int16_t> out(4, 7);
  m.Mix(out.data(), 0);
  EXPECT_EQ(out, std::vector<int16_t>(4, 7));
}

TEST(Mixer, CopiedClipOutlivesTheCaller) {
  Mixer m(48000, 1);
  {
    SoundClip temp = Constant(900, 20);
    ASSERT_TRUE(m.Play(temp));
  }
  EXPECT_EQ(MixOut(m, 1)[0], 900);
}

TEST(Mixer, PlaysSynthesisedClipsToTheirEnd) {
  Mixer m(audio::kSampleRate, 2);
  // Registration comes before All() is read, since the clips are rendered from that list.
  GameSounds::Register();
  std::vector<SoundClip> clips;
  for (const SoundRecipe& r : SoundRecipes::All()) clips.push_back(audio::Render(r));
  for (const auto& c : clips) ASSERT_TRUE(m.Play(c)) << c.name;
  int longest = 0;
  for (const auto& c : clips) longest = std::max(longest, c.Frames());
  bool heard = false;
  // Steps of 512 frames go on until at least the longest clip is covered, so no voice may be left
  // afterwards.
  for (int done = 0; done < longest; done += 512)
    for (int16_t s : MixOut(m, 512)) heard |= s != 0;
  EXPECT_TRUE(heard);
  EXPECT_EQ(m.ActiveVoices(), 0);
}

// One audio thread mixing while the game thread plays and toggles mute.
TEST(Mixer, GameAndAudioThreadsTogether) {
  Mixer m(48000, 2, 8);
  auto clip = std::make_shared<const SoundClip>(Constant(100, 300));
  std::atomic<bool> stop{false};
  std::atomic<int> maxSeen{0};
  std::thread audioThread([&] {
    std::vector<int16_t> out(256 * 2);
    while (!stop) {
      m.Mix(out.data(), 256);
      // Only this thread writes maxSeen, so reading it and storing it in two steps loses nothing.
      maxSeen = std::max(maxSeen.load(), m.ActiveVoices());
    }
  });
  for (int i = 0; i < 5000; ++i) {
    m.Play(clip);
    // Mute goes on at 0, 1000 and so on up to 4000, and off at 500, 1500 and so on up to 4500, so
    // the loop ends unmuted.
    if (i % 500 == 0) m.SetMuted(i % 1000 == 0);
  }
  stop = true;
  // The thread uses m and maxSeen, so it is joined before either is checked or goes out of scope.
  audioThread.join();
  EXPECT_LE(maxSeen.load(), 8);
  EXPECT_LE(m.ActiveVoices(), 8);
}

}  // namespace
