// The SDL audio source: clips made in the background, the device opened on request, falling
// back to the dummy driver, then to silence, never failing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>

#include "SdlTestSupport.h"
#include "engine/sdl/SdlAudio.h"
#include "platform/SoundRecipes.h"
#include "scene/sounds/GameSounds.h"

using namespace sdltest;
using namespace std::chrono_literals;

namespace {

// The audio source makes the clips of the registered recipes as soon as it exists, so the
// game's recipes are registered before any test of this binary runs.
struct GameSoundsEnvironment : ::testing::Environment {
  void SetUp() override { GameSounds::Register(); }
};
[[maybe_unused]] const auto* const kGameSounds = ::testing::AddGlobalTestEnvironment(new GameSoundsEnvironment);

// What the window backend does once its first frame is shown: clips ready, device opened.
void MakeReady(SdlAudio& a) {
  ASSERT_TRUE(a.WaitForClips(30s)) << "the clips are synthesised in the background";
  a.OpenDevice();
}

TEST(SdlAudioTest, FallsBackToTheDummyDriver) {
  LogCapture log;
  SdlAudio a({"no-such-driver", "dummy"});
  MakeReady(a);
  EXPECT_TRUE(a.DeviceOpen());
  EXPECT_EQ(a.Driver(), "dummy");
  EXPECT_TRUE(log.Contains("no-such-driver"));
  a.PlayOneShot("buttonSound");
  a.PlayOneShot("coinsSound");
  EXPECT_EQ(a.Mixer().ActiveVoices(), 2) << "plays overlap";
  ASSERT_EQ(a.played.size(), 2u);
}

TEST(SdlAudioTest, RunsSilentWhenNoDriverOpens) {
  LogCapture log;
  SdlAudio a({"no-such-driver", "neither-this"});
  MakeReady(a);
  EXPECT_FALSE(a.DeviceOpen());
  EXPECT_TRUE(a.DeviceTried());
  EXPECT_EQ(a.Driver(), "");
  EXPECT_TRUE(log.Contains("silent"));
  a.PlayOneShot("dragSound");
  a.Update();
  ASSERT_EQ(a.played.size(), 1u) << "the game still sees what it played";
  EXPECT_EQ(a.played[0], "dragSound");
}

TEST(SdlAudioTest, EveryClipIsReadyAndUnknownNamesAreLogged) {
  SdlAudio a({"dummy"});
  MakeReady(a);
  ASSERT_FALSE(SoundRecipes::All().empty());
  for (const SoundRecipe& r : SoundRecipes::All()) EXPECT_TRUE(a.HasClip(r.name)) << r.name;
  LogCapture log;
  a.PlayOneShot("noSuchClip");
  EXPECT_TRUE(log.Contains("noSuchClip"));
  EXPECT_EQ(a.Mixer().ActiveVoices(), 0);
}

TEST(SdlAudioTest, NothingOpensOrSoundsUntilAsked) {
  LogCapture log;
  SdlAudio a({"dummy"});
  EXPECT_FALSE(a.DeviceTried()) << "the constructor leaves the device to the first frame";
  EXPECT_FALSE(a.DeviceOpen());
  // Plays while the clips may still be in the making: recorded, unheard, no complaint.
  const auto& recipes = SoundRecipes::All();
  for (int i = 0; i < 200; ++i) a.PlayOneShot(recipes[i % recipes.size()].name);
  EXPECT_EQ(a.played.size(), 200u);
  EXPECT_EQ(a.Mixer().ActiveVoices(), 0) << "nothing queues up to sound at once later";
  EXPECT_FALSE(log.Contains("Unknown")) << "a known clip that is not ready is no error";
  a.PlayOneShot("noSuchClip");
  EXPECT_TRUE(log.Contains("noSuchClip")) << "an unknown name is reported even before the clips are ready";
  MakeReady(a);
  EXPECT_TRUE(a.DeviceOpen());
  EXPECT_TRUE(a.OpenDevice()) << "a second call keeps the open device";
  a.PlayOneShot("buttonSound");
  EXPECT_EQ(a.Mixer().ActiveVoices(), 1);
}

TEST(SdlAudioTest, ClosingWhileTheClipsAreMadeIsSafe) {
  // The synthesis thread must stop and be joined before the clip table goes.
  for (int i = 0; i < 5; ++i) {
    SdlAudio a({"dummy"});
    a.PlayOneShot("buttonSound");
  }
  SdlAudio b({"dummy"});
  EXPECT_TRUE(b.WaitForClips(30s));
}

TEST(SdlAudioTest, MuteSilencesAndCutsWhatPlays) {
  SdlAudio a({"dummy"});
  MakeReady(a);
  a.PlayOneShot("_levelCompleteSetParticleSound");
  EXPECT_EQ(a.Mixer().ActiveVoices(), 1);
  a.mute = true;  // the game flips the flag directly
  a.Update();
  EXPECT_EQ(a.Mixer().ActiveVoices(), 0);
  a.PlayOneShot("buttonSound");
  EXPECT_EQ(a.Mixer().ActiveVoices(), 0);
  EXPECT_EQ(a.played.size(), 1u) << "muted plays are not heard";
  a.mute = false;
  a.PlayOneShot("buttonSound");
  EXPECT_EQ(a.Mixer().ActiveVoices(), 1);
}

TEST(SdlAudioTest, TheDeviceCallbackMixesTheClips) {
  SdlAudio a({"dummy"});
  MakeReady(a);
  ASSERT_TRUE(a.DeviceOpen());
  a.PlayOneShot("breakStone");
  // The dummy driver consumes the stream in real time; the voice ends once mixed through.
  for (int i = 0; i < 300 && a.Mixer().ActiveVoices() > 0; ++i) SDL_Delay(10);
  EXPECT_EQ(a.Mixer().ActiveVoices(), 0);
}

}  // namespace
