// The SDL audio source: falls back to the dummy driver, then to silence, never failing.
#include <SDL.h>
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine/sdl/SdlAudio.h"

using namespace sdltest;

namespace {

TEST(SdlAudioTest, FallsBackToTheDummyDriver) {
  LogCapture log;
  SdlAudio a({"no-such-driver", "dummy"});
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
  EXPECT_FALSE(a.DeviceOpen());
  EXPECT_EQ(a.Driver(), "");
  EXPECT_TRUE(log.Contains("silent"));
  a.PlayOneShot("dragSound");
  a.Update();
  ASSERT_EQ(a.played.size(), 1u) << "the game still sees what it played";
  EXPECT_EQ(a.played[0], "dragSound");
}

TEST(SdlAudioTest, EveryClipIsReadyAndUnknownNamesAreLogged) {
  SdlAudio a({"dummy"});
  for (const std::string& name : audio::ClipNames()) EXPECT_TRUE(a.HasClip(name)) << name;
  LogCapture log;
  a.PlayOneShot("noSuchClip");
  EXPECT_TRUE(log.Contains("noSuchClip"));
  EXPECT_EQ(a.Mixer().ActiveVoices(), 0);
}

TEST(SdlAudioTest, MuteSilencesAndCutsWhatPlays) {
  SdlAudio a({"dummy"});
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
  ASSERT_TRUE(a.DeviceOpen());
  a.PlayOneShot("breakStone");
  // The dummy driver consumes the stream in real time; the voice ends once mixed through.
  for (int i = 0; i < 300 && a.Mixer().ActiveVoices() > 0; ++i) SDL_Delay(10);
  EXPECT_EQ(a.Mixer().ActiveVoices(), 0);
}

}  // namespace
