// Shared set-up of the window backend tests: SDL's dummy video driver, scene helpers, pixels.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/sdl/PngImage.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/SdlBackend.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "scene/art/GameArt.h"

namespace sdltest {

// Screenshots are kept next to the test binary so that a person can look at them.
inline std::string OutPath(const std::string& name) {
  std::filesystem::path dir = std::filesystem::current_path() / "sdl-screens";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

inline int Dist(RgbImage::Px p, Color c) {
  int r = static_cast<int>(c.r * 255 + 0.5f), g = static_cast<int>(c.g * 255 + 0.5f), b = static_cast<int>(c.b * 255 + 0.5f);
  return std::abs(p.r - r) + std::abs(p.g - g) + std::abs(p.b - b);
}

inline bool Near(RgbImage::Px p, Color c, int tolerance = 24) { return Dist(p, c) <= tolerance; }

// The largest difference of any channel between two pictures of the same size.
inline int WorstDifference(const RgbImage& a, const RgbImage& b) {
  int w = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      auto p = a.At(x, y), q = b.At(x, y);
      w = std::max({w, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
  return w;
}

inline RgbImage::Px At(const RgbImage& img, Vec3 screen) {
  return img.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

// Collects log lines while alive.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    DebugLog::SetQuiet(true);
    DebugLog::AddSink(&LogCapture::Sink, this);
  }
  ~LogCapture() {
    DebugLog::RemoveSink(&LogCapture::Sink, this);
    DebugLog::SetQuiet(false);
  }
  bool Contains(const std::string& part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  static void Sink(std::string_view line, void* ctx) { static_cast<LogCapture*>(ctx)->lines.emplace_back(line); }
};

class SdlFixture : public ::testing::Test {
 protected:
  // Every test draws off-screen, with or without an X server around.
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    GameArt::Register();
  }

  // Each draw paints the whole screen unless `partial`: the tests of what a draw shows and of
  // the caches call Draw directly on an unchanged scene and expect it drawn.
  bool OpenHeadless(int w, int h, bool partial = false) {
    SdlOptions o;
    o.headless = true;
    o.width = w;
    o.height = h;
    if (!backend.Open(engine, o)) return false;
    backend.Scene()->SetKeepsPicture(partial);
    return true;
  }

  // Written and read back under a name of this process's own, then moved into place whole: two
  // runs of the tests at once would otherwise read each other's pictures half written.
  RgbImage Shot(const std::string& name) {
    RgbImage img;
    const std::string path = OutPath(name);
    const std::string own = path + "." + std::to_string(getpid());
    EXPECT_TRUE(backend.Screenshot(own));
    EXPECT_TRUE(LoadPng(own, img));
    std::error_code ec;
    std::filesystem::rename(own, path, ec);
    return img;
  }

  SceneObject* WorldSprite(const std::string& sprite, Vec3 pos, Color color, int order = 0) {
    SceneObject* o = engine.Create(sprite);
    o->localPosition = pos;
    o->sprite = SpriteRenderer{sprite, color, order};
    return o;
  }

  SceneObject* UiSprite(const std::string& sprite, Vec3 pos, float w, float h, Color color, SceneObject* parent = nullptr) {
    SceneObject* o = engine.CreateUi(sprite, parent);
    o->localPosition = pos;
    o->rect->width = w;
    o->rect->height = h;
    o->sprite = SpriteRenderer{sprite, color, 0};
    return o;
  }

  SceneObject* UiText(const std::string& text, Vec3 pos, float size, Color color, SceneObject* parent = nullptr) {
    SceneObject* o = engine.CreateUi("Text", parent);
    o->localPosition = pos;
    o->rect->width = 900;
    o->rect->height = size * 1.6f;
    o->text = TextElement{text, size, color, 0, true};
    return o;
  }

  Engine engine;      // declared first: the backend detaches from it when destroyed
  SdlBackend backend;
};

}  // namespace sdltest
