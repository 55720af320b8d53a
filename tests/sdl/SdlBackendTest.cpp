// The window backend: input from SDL events, redraw only on change, resize, window memory.
#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "SdlTestSupport.h"
#include "engine/sdl/SdlAudio.h"
#include "platform/DataFolder.h"

using namespace sdltest;

namespace {

class SdlBackendTest : public SdlFixture {
 protected:
  void PushMouse(Uint32 type, Vec3 screen) {
    SDL_Event ev{};
    if (type == SDL_MOUSEMOTION) {
      ev.motion.type = type;
      ev.motion.x = static_cast<int>(screen.x);
      ev.motion.y = static_cast<int>(screen.y);
      ev.motion.state = SDL_BUTTON_LMASK;
    } else {
      ev.button.type = type;
      ev.button.button = SDL_BUTTON_LEFT;
      ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      ev.button.x = static_cast<int>(screen.x);
      ev.button.y = static_cast<int>(screen.y);
    }
    SDL_PushEvent(&ev);
  }
  void PushKey(SDL_Keycode key, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, Uint16 mod = KMOD_NONE) {
    SDL_Event ev{};
    ev.key.type = SDL_KEYDOWN;
    ev.key.state = SDL_PRESSED;
    ev.key.keysym.sym = key;
    ev.key.keysym.scancode = scancode;
    ev.key.keysym.mod = mod;
    SDL_PushEvent(&ev);
  }
  void PushFinger(Uint32 type, SDL_FingerID id, float nx, float ny) {
    SDL_Event ev{};
    ev.tfinger.type = type;
    ev.tfinger.touchId = 1;
    ev.tfinger.fingerId = id;
    ev.tfinger.x = nx;
    ev.tfinger.y = ny;
    SDL_PushEvent(&ev);
  }
  SceneObject* MakeButton(int* clicks) {
    SceneObject* b = UiSprite("button", {0, -300}, 400, 150, Color::Rgb(80, 170, 90));
    b->button = Button{};
    b->button->onClick = [clicks] { ++*clicks; };
    return b;
  }
};

TEST_F(SdlBackendTest, MouseAndTouchPressButtons) {
  ASSERT_TRUE(OpenHeadless(540, 960));
  int clicks = 0;
  MakeButton(&clicks);
  Vec3 at = engine.CanvasToScreen({0, -300});
  Vec3 away = engine.CanvasToScreen({0, 500});

  PushMouse(SDL_MOUSEBUTTONDOWN, at);
  ASSERT_TRUE(backend.StepFrame());
  EXPECT_TRUE(engine.PointerHeld());
  PushMouse(SDL_MOUSEBUTTONUP, at);
  ASSERT_TRUE(backend.StepFrame());
  EXPECT_EQ(clicks, 1);

  // Released somewhere else: no click.
  PushMouse(SDL_MOUSEBUTTONDOWN, at);
  PushMouse(SDL_MOUSEMOTION, away);
  PushMouse(SDL_MOUSEBUTTONUP, away);
  ASSERT_TRUE(backend.StepFrame());
  EXPECT_EQ(clicks, 1);

  // A finger is the same pointer; a second finger meanwhile is ignored.
  PushFinger(SDL_FINGERDOWN, 7, at.x / 540, at.y / 960);
  PushFinger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
  PushFinger(SDL_FINGERUP, 8, 0.1f, 0.1f);
  ASSERT_TRUE(backend.StepFrame());
  EXPECT_TRUE(engine.PointerHeld());
  PushFinger(SDL_FINGERUP, 7, at.x / 540, at.y / 960);
  ASSERT_TRUE(backend.StepFrame());
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(engine.PointerHeld());
}

TEST_F(SdlBackendTest, KeysAndQuit) {
  ASSERT_TRUE(OpenHeadless(540, 960));
  struct Case {
    SDL_Keycode key;
    bool back;
  } cases[] = {{SDLK_ESCAPE, true}, {SDLK_AC_BACK, true}, {SDLK_SPACE, false}};
  for (const Case& c : cases) {
    PushKey(c.key);
    ASSERT_TRUE(backend.StepFrame());
    EXPECT_EQ(engine.BackPressed(), c.back) << SDL_GetKeyName(c.key);
  }
  engine.App().Quit();
  EXPECT_FALSE(backend.StepFrame()) << "the game asked to quit";
}

// The game's keys by name: the keypad by its place whatever Num Lock says, letters alone and with Ctrl.
TEST_F(SdlBackendTest, PlayKeysReachTheEngineByName) {
  ASSERT_TRUE(OpenHeadless(540, 960));
  const struct {
    SDL_Keycode key;
    SDL_Scancode scancode;
    Uint16 mod;
    const char* name;  // "" for a key the game is not given
  } cases[] = {
      {SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NONE, "kp7"},
      {SDLK_HOME, SDL_SCANCODE_KP_7, KMOD_NONE, "kp7"},  // Num Lock off
      {SDLK_KP_3, SDL_SCANCODE_KP_3, KMOD_NUM, "kp3"},
      {SDLK_q, SDL_SCANCODE_Q, KMOD_NONE, "q"},
      {SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL, "ctrl+z"},
      {SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, "tab"},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, "enter"},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, "enter"},
      {SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    PushKey(c.key, c.scancode, c.mod);
    ASSERT_TRUE(backend.StepFrame());
    if (*c.name) {
      EXPECT_TRUE(engine.KeyPressed(c.name));
    }
    EXPECT_FALSE(engine.KeyPressed("z")) << "Ctrl+Z is not Z";
    EXPECT_FALSE(engine.BackPressed());
  }
  ASSERT_TRUE(backend.StepFrame());
  EXPECT_FALSE(engine.KeyPressed("enter")) << "a key is pressed for one frame";
}

struct FocusProbe : Behaviour {
  std::vector<std::string> seen;
  void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
  void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
};

void PushWindowEvent(Uint8 what) {
  SDL_Event ev{};
  ev.window.type = SDL_WINDOWEVENT;
  ev.window.event = what;
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_GetWindowFromID(id)) ev.window.windowID = id;
  SDL_PushEvent(&ev);
}

TEST_F(SdlBackendTest, FocusEventsReachBehavioursAndPauseOnlyWhenAsked) {
  struct Case {
    bool pauseOnFocusLoss;
    std::vector<std::string> expected;
  } cases[] = {{false, {"blur", "focus", "focus"}}, {true, {"blur", "pause", "focus", "resume", "focus"}}};
  for (const Case& c : cases) {
    SdlOptions o;
    o.headless = true;
    o.pauseOnFocusLoss = c.pauseOnFocusLoss;
    ASSERT_TRUE(backend.Open(engine, o));
    auto* probe = engine.Create("Probe")->AddBehaviour<FocusProbe>();
    ASSERT_TRUE(backend.StepFrame());  // starts the behaviour
    probe->seen.clear();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(backend.StepFrame());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(backend.StepFrame());
    // A second gain (as at start-up) sends no unpaired resume.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(backend.StepFrame());
    EXPECT_EQ(probe->seen, c.expected) << c.pauseOnFocusLoss;
    backend.Close();
  }
}

// A page in a background tab: hidden, it loses focus and pauses, and shown, it gets both back.
TEST_F(SdlBackendTest, AHiddenWindowPausesOnlyWhenAsked) {
  struct Case {
    bool pauseWhenHidden;
    std::vector<std::string> expected;
  } cases[] = {{false, {}}, {true, {"blur", "pause", "focus", "resume"}}};
  for (const Case& c : cases) {
    SdlOptions o;
    o.headless = true;
    o.pauseWhenHidden = c.pauseWhenHidden;
    ASSERT_TRUE(backend.Open(engine, o));
    auto* probe = engine.Create("Probe")->AddBehaviour<FocusProbe>();
    ASSERT_TRUE(backend.StepFrame());
    probe->seen.clear();
    PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    ASSERT_TRUE(backend.StepFrame());
    PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    ASSERT_TRUE(backend.StepFrame());
    EXPECT_EQ(probe->seen, c.expected) << c.pauseWhenHidden;
    backend.Close();
  }
}

TEST_F(SdlBackendTest, ClosingTheWindowEndsTheLoop) {
  ASSERT_TRUE(OpenHeadless(540, 960));
  SDL_Event ev{};
  ev.type = SDL_QUIT;
  SDL_PushEvent(&ev);
  EXPECT_EQ(backend.Run(), 0);
  EXPECT_FALSE(backend.IsOpen());
  EXPECT_FALSE(backend.StepFrame());
  EXPECT_FALSE(backend.Screenshot(OutPath("closed.png"))) << "no renderer, no screenshot";
}

// Whether the backend asks the scene's signature (a renderer drawing every frame whole) or the
// renderer finds the changes itself as it draws (one that keeps its picture), a frame with
// nothing new on the screen is no redraw.
class SdlBackendRedrawTest : public SdlBackendTest, public ::testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(Renderers, SdlBackendRedrawTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "KeepsItsPicture" : "DrawsWhole"; });

TEST_P(SdlBackendRedrawTest, RedrawsOnlyWhenSomethingChanges) {
  ASSERT_TRUE(OpenHeadless(540, 960, GetParam()));
  SceneObject* t = UiText("Coins 100", {0, 0}, 60, Color::Rgb(255, 255, 255));
  ASSERT_TRUE(backend.StepFrame());
  long drawn = backend.RedrawCount();
  EXPECT_EQ(drawn, 1);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(backend.StepFrame());
  EXPECT_EQ(backend.RedrawCount(), drawn) << "an idle scene is not redrawn";
  // Plain field writes do not tell the engine; the picture still follows them.
  t->text->text = "Coins 140";
  ASSERT_TRUE(backend.StepFrame());
  EXPECT_EQ(backend.RedrawCount(), drawn + 1);
  // Input alone, over nothing, changes nothing on screen.
  PushMouse(SDL_MOUSEMOTION, {10, 10});
  ASSERT_TRUE(backend.StepFrame());
  EXPECT_EQ(backend.RedrawCount(), drawn + 1);
  // A picture the renderer lost (it paints it all again) is a redraw, however still the scene.
  backend.Scene()->RedrawAll();
  ASSERT_TRUE(backend.StepFrame());
  if (GetParam()) {
    EXPECT_EQ(backend.RedrawCount(), drawn + 2);
  }
}

TEST_F(SdlBackendTest, FixedFramesStepExactlyASixtiethAndRealFramesFollowTheClock) {
  ASSERT_TRUE(OpenHeadless(200, 200));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(backend.StepFixedFrame());
  EXPECT_EQ(engine.UnscaledTicks(), kTicksPerSecond / 20);
  int64_t before = engine.UnscaledTicks();
  SDL_Delay(30);
  ASSERT_TRUE(backend.StepFrame());
  EXPECT_GE(engine.UnscaledTicks() - before, 30000) << "real time passed";
  // A stall counts as a tenth of a second, so timers and tweens do not leap.
  before = engine.UnscaledTicks();
  SDL_Delay(250);
  ASSERT_TRUE(backend.StepFrame());
  EXPECT_EQ(engine.UnscaledTicks() - before, kTicksPerSecond / 10);
}

TEST_P(SdlBackendRedrawTest, AQuietWindowWaitsForInputAndStillKeepsTime) {
  ASSERT_TRUE(OpenHeadless(200, 200, GetParam()));
  SceneObject* t = UiText("7", {0, 0}, 60, Color::Rgb(255, 255, 255));
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(backend.StepFrame());
  EXPECT_FALSE(backend.Idling()) << "the first redraw counts as a change";
  ASSERT_TRUE(backend.StepFrame());
  ASSERT_TRUE(backend.Idling());
  // Idle frames step by the time that really passed, so a countdown keeps to the clock.
  int64_t before = engine.UnscaledTicks();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(backend.StepFrame());
  int64_t wall = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  int64_t stepped = engine.UnscaledTicks() - before;
  EXPECT_GE(stepped, 7 * 40000) << "each idle frame waited, and its time was counted";
  EXPECT_LE(stepped, wall + 60000);
  EXPECT_EQ(backend.RedrawCount(), 1);
  // Input wakes the loop at once, and reaches the engine in the frame that follows the wait.
  PushKey(SDLK_ESCAPE);
  ASSERT_TRUE(backend.StepFrame());
  EXPECT_TRUE(engine.BackPressed());
  EXPECT_FALSE(backend.Idling());
  for (int i = 0; i < 31; ++i) ASSERT_TRUE(backend.StepFrame());
  ASSERT_TRUE(backend.Idling());
  t->text->text = "6";
  ASSERT_TRUE(backend.StepFrame());
  EXPECT_FALSE(backend.Idling());
  EXPECT_EQ(backend.RedrawCount(), 2);
}

TEST_F(SdlBackendTest, ScriptedFramesNeverIdle) {
  ASSERT_TRUE(OpenHeadless(200, 200));
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(backend.StepFixedFrame());
  EXPECT_EQ(engine.UnscaledTicks(), kTicksPerSecond * 40 / 60) << "a sixtieth each, however quiet";
}

TEST_F(SdlBackendTest, ScriptedFramesHoldSixtyASecondOnlyWhenPaced) {
  constexpr int kFrames = 30;
  // Each paced frame ends on its 1/60 s beat; the first starts the count.
  constexpr auto kPacedAtLeast = std::chrono::microseconds(16667 * (kFrames - 1));
  auto run = [&](bool paced) {
    SdlOptions o;
    o.headless = true;
    o.width = o.height = 200;
    o.paceFixedFrames = paced;
    EXPECT_TRUE(backend.Open(engine, o));
    int64_t before = engine.UnscaledTicks();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) EXPECT_TRUE(backend.StepFixedFrame());
    auto wall = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(engine.UnscaledTicks() - before, kTicksPerSecond * kFrames / 60) << "game time is the same either way";
    backend.Close();
    return wall;
  };
  EXPECT_GE(run(true), kPacedAtLeast);
  EXPECT_LT(run(false), kPacedAtLeast) << "unpaced frames do not sleep";
}

TEST_F(SdlBackendTest, ResizeLaysOutWithTheNewDrawableSize) {
  ASSERT_TRUE(OpenHeadless(540, 960));
  backend.ResizeWindow(800, 600);
  ASSERT_TRUE(backend.StepFrame());
  EXPECT_EQ(engine.ScreenWidth(), 800);
  EXPECT_EQ(engine.ScreenHeight(), 600);
  const Color tile = Color::Rgb(230, 90, 60);
  WorldSprite("hex", {0, 0, 0}, tile);
  RgbImage img = Shot("resized.png");
  EXPECT_EQ(img.width, 800);
  EXPECT_EQ(img.height, 600);
  EXPECT_TRUE(Near(At(img, engine.WorldToScreen({0, 0, 0})), tile));
}

TEST_F(SdlBackendTest, WindowSizeIsRememberedBetweenRuns) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tessaro-sdl-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  SdlOptions o;
  o.dataDir = dir.string();
  o.windowStateFile = "window.txt";
  ASSERT_TRUE(backend.Open(engine, o));
  EXPECT_EQ(engine.ScreenWidth(), 540);
  EXPECT_EQ(engine.ScreenHeight(), 960);
  backend.ResizeWindow(600, 800);
  backend.Close();
  std::string saved;
  ASSERT_TRUE(DataFolder::ReadAll((dir / "window.txt").string(), saved));
  EXPECT_NE(saved.find("600 800"), std::string::npos) << saved;

  ASSERT_TRUE(backend.Open(engine, o));
  EXPECT_EQ(engine.ScreenWidth(), 600);
  EXPECT_EQ(engine.ScreenHeight(), 800);
  backend.Close();

  // A damaged or absurd file is reported and the default size is used.
  for (const char* bad : {"garbage", "0 0 5 5", "10 10 99999 300", ""}) {
    ASSERT_TRUE(DataFolder::WriteAll((dir / "window.txt").string(), bad));
    LogCapture log;
    ASSERT_TRUE(backend.Open(engine, o)) << bad;
    EXPECT_EQ(engine.ScreenWidth(), 540) << bad;
    EXPECT_EQ(engine.ScreenHeight(), 960) << bad;
    EXPECT_TRUE(log.Contains("window state")) << bad;
    backend.Close();
  }
  std::filesystem::remove_all(dir);
}

TEST_F(SdlBackendTest, AStateFileUnderItsFormerNameIsReadOnceAndReplaced) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tessaro-sdl-old-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  SdlOptions o;
  o.dataDir = dir.string();
  o.windowStateFile = "window.txt";
  o.formerWindowStateFile = "window.json";
  ASSERT_TRUE(DataFolder::WriteAll((dir / "window.json").string(), "0 0 600 800\n"));
  ASSERT_TRUE(backend.Open(engine, o));
  EXPECT_EQ(engine.ScreenWidth(), 600);
  EXPECT_EQ(engine.ScreenHeight(), 800);
  backend.ResizeWindow(640, 820);
  backend.Close();
  EXPECT_FALSE(std::filesystem::exists(dir / "window.json")) << "saved under the new name, the old file goes";
  std::string saved;
  ASSERT_TRUE(DataFolder::ReadAll((dir / "window.txt").string(), saved));
  EXPECT_NE(saved.find("640 820"), std::string::npos) << saved;

  // Once the new file exists, a former one left beside it is not read.
  ASSERT_TRUE(DataFolder::WriteAll((dir / "window.json").string(), "0 0 300 300\n"));
  ASSERT_TRUE(backend.Open(engine, o));
  EXPECT_EQ(engine.ScreenWidth(), 640);
  EXPECT_EQ(engine.ScreenHeight(), 820);
  backend.Close();
  std::filesystem::remove_all(dir);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARO_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TESSARO_OWN_ALLOCATOR 1
#endif

// A freed screenful raises glibc's sliding threshold for mappings of their own past its size; a
// picture made after it would then sit in the heap and keep its pages when let go.
TEST_F(SdlBackendTest, APictureLetGoHandsItsPagesBack) {
#if !defined(__GLIBC__) || defined(TESSARO_OWN_ALLOCATOR)
  GTEST_SKIP() << "glibc's own allocator only";
#else
  // A free block left in the heap by an earlier test of the same process is reused for a
  // picture that fits in it, mapped or not: the pictures are made in a process started afresh,
  // which prints what did not hold and exits with 1 when anything did not.
  auto faults = [this] {
    std::string found;
    auto expect = [&found](bool holds, const char* what) {
      if (!holds) found += std::string(what) + "\n";
    };
    expect(OpenHeadless(200, 200), "the window opens");
    SDL_FreeSurface(SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 32, SDL_PIXELFORMAT_ARGB8888));
    const size_t mapped = mallinfo2().hblkhd;
    // 512 x 128 pixels: twice the bound; 128 x 64 pixels: half of it.
    SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, 512, 128, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 128, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    expect(big && small, "both pictures are made");
    expect(mallinfo2().hblkhd >= mapped + 512 * 128 * 4, "the big one is mapped on its own");
    expect(mallinfo2().hblkhd < mapped + 512 * 128 * 4 + SdlBackend::kLargeBuffer, "the small one is in the heap");
    SDL_FreeSurface(big);
    expect(mallinfo2().hblkhd == mapped, "the big one is handed back whole");
    SDL_FreeSurface(small);
    return found;
  };
  auto exitReporting = [this](const std::string& found) {
    // That process ends without destroying the fixture, whose engine's scratch folder would stay.
    backend.Close();
    std::error_code ec;
    std::filesystem::remove_all(engine.Folder().Path(), ec);
    std::fputs(found.c_str(), stderr);
    std::_Exit(found.empty() ? 0 : 1);
  };
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exitReporting(faults()), ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
#endif
}

TEST_F(SdlBackendTest, ScreenshotToAnUnwritablePathFailsCleanly) {
  ASSERT_TRUE(OpenHeadless(300, 300));
  LogCapture log;
  EXPECT_FALSE(backend.Screenshot("/nonexistent-dir/x/shot.png"));
  EXPECT_TRUE(log.Contains("Screenshot"));
  EXPECT_TRUE(backend.StepFrame()) << "the window goes on";
}

}  // namespace

namespace {

// The sound device waits until the first frame is on screen: probing sound servers is slow.
TEST(SdlBackendAudioTest, TheSoundDeviceOpensOnlyAfterTheFirstFrameIsShown) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Engine::Services services;
  auto audio = std::make_unique<SdlAudio>(std::vector<std::string>{"dummy"});
  SdlAudio* a = audio.get();
  services.audio = std::move(audio);
  Engine engine(std::move(services));
  SdlBackend backend;
  SdlOptions o;
  o.headless = true;
  o.width = o.height = 200;
  ASSERT_TRUE(backend.Open(engine, o));
  EXPECT_FALSE(a->DeviceTried()) << "opening the window leaves the sound alone";
  ASSERT_TRUE(a->WaitForClips(std::chrono::seconds(30)));
  ASSERT_TRUE(backend.StepFrame());
  ASSERT_EQ(backend.RedrawCount(), 1);
  EXPECT_FALSE(a->DeviceTried()) << "the first frame is shown before any sound work";
  ASSERT_TRUE(backend.StepFixedFrame());
  EXPECT_TRUE(a->DeviceOpen()) << "scripted frames open it too";
  backend.Close();
}

}  // namespace
