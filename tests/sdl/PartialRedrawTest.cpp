// Repainting only what changed: the painted rectangle, and a screen that ends up as a full draw would leave it.
#include <SDL.h>

#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <functional>

#include "SdlTestSupport.h"
#include "engine/sdl/FaceCache.h"
#include "platform/Drawings.h"

using namespace sdltest;

namespace {

const Color kTile = Color::Rgb(230, 90, 60);
const Color kCell = Color::Rgb(62, 78, 96);
const Color kPanel = Color::Rgb(70, 120, 200);
const Color kWhite = Color::Rgb(255, 255, 255);

class PartialRedrawTest : public SdlFixture {
 protected:
  SceneRenderer& R() { return *backend.Scene(); }
  // Warmed up (faces and the back layer made), so that the full draws compared against copy
  // the same pictures as the partial ones.
  void WarmUp() {
    engine.Step(0);  // the backend's first frame is a full one
    for (int i = 0; i < 3; ++i) {
      R().RedrawAll();
      R().Draw(engine);
      SDL_RenderPresent(backend.Renderer());
    }
  }

  // What is on the screen now, read back without drawing.
  std::vector<uint32_t> Pixels() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(backend.Renderer(), &w, &h);
    std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    EXPECT_EQ(SDL_RenderReadPixels(backend.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4), 0);
    for (uint32_t& p : px) p &= 0xffffff;
    return px;
  }

  // A board of cells and tiles (enough for the back layer), a panel with a title, a hand.
  void Board() {
    engine.camera.position = {0, 0, -10};
    engine.camera.orthographicSize = 5;
    for (int i = 0; i < 20; ++i) {
      float x = static_cast<float>(i % 5) - 2, y = static_cast<float>(i / 5) - 2;
      WorldSprite("cell", {x, y, 2}, kCell);
      if (i % 3) WorldSprite("hex", {x, y, 0}, kTile);
    }
    panel = UiSprite("panel", {0, 700}, 800, 220, kPanel);
    title = UiText("Level 12", {0, 700}, 90, kWhite);
    hand = UiSprite("hand", {-200, -300}, 160, 160, Color::Rgb(250, 220, 190));
  }

  static bool Covers(const SDL_Rect& outer, const SDL_Rect& inner) {
    SDL_Rect both;
    return SDL_IntersectRect(&outer, &inner, &both) && both.x == inner.x && both.y == inner.y && both.w == inner.w &&
           both.h == inner.h;
  }

  // The screen pixels a canvas box covers.
  SDL_Rect CanvasBox(Vec3 centre, float w, float h) {
    Vec3 a = engine.CanvasToScreen({centre.x - w / 2, centre.y + h / 2, 0});
    Vec3 b = engine.CanvasToScreen({centre.x + w / 2, centre.y - h / 2, 0});
    return {static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x), static_cast<int>(b.y - a.y)};
  }

  SceneObject* panel = nullptr;
  SceneObject* title = nullptr;
  SceneObject* hand = nullptr;
};

// After each change, a partial draw leaves the screen exactly as a full draw of the same scene.
TEST_F(PartialRedrawTest, EachChangeRepaintsToWhatAFullDrawShows) {
  ASSERT_TRUE(OpenHeadless(540, 960, true));
  Board();
  SceneObject* emitter = nullptr;
  SceneObject* backdrop = nullptr;
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"the hand moves", [&] { hand->localPosition = {150, -120, 0}; }},
      {"the hand turns and fades", [&] {
         hand->localRotation = 30;
         hand->sprite->color.a = 0.5f;
       }},
      {"a text changes", [&] { title->text->text = "Level 13"; }},
      {"the panel goes", [&] { panel->SetActive(false); }},
      {"the panel comes back", [&] { panel->SetActive(true); }},
      {"particles come", [&] {
         emitter = engine.CreateUi("Emitter");
         emitter->localPosition = {0, 0, 0};
         emitter->particles = ParticleEmitter{};
         emitter->particles->kind = "confetti";
         emitter->particles->size = 30;
         emitter->particles->speed = 300;
         emitter->particles->palette = {Color::Rgb(255, 255, 0)};
         engine.Emit(emitter, 20);
       }},
      {"particles move", [&] { engine.Step(kTicksPerSecond / 10); }},
      {"a tile slides", [&] { engine.WorldRoot()->Child(3)->localPosition.x += 0.4f; }},
      {"the window's view moves", [&] { engine.camera.position.x += 0.3f; }},
      {"far apart things change at once", [&] {
         hand->localPosition = {-150, -400, 0};
         title->text->text = "Level 14";
       }},
      {"a backdrop over everything comes", [&] {
         backdrop = UiSprite("rect", {0, 0}, 100000, 100000, Color{0, 0, 0, 0.3f});
       }},
      {"the backdrop darkens", [&] { backdrop->sprite->color.a = 0.6f; }},
      {"a face over the backdrop moves", [&] {
         UiSprite("coin", {100, 100}, 90, 90, kWhite);
         engine.Step(0);
         engine.Canvas()->Child(engine.Canvas()->ChildCount() - 1)->localPosition = {140, 300, 0};
       }},
      {"the backdrop goes", [&] { backdrop->SetActive(false); }},
  };
  WarmUp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint64_t partials = R().PartialDraws();
    c.change();
    engine.Step(0);  // the backend draws the frame
    EXPECT_GT(R().PartialDraws(), partials);
    // What the partial draw builds on went through a present: the window keeps it.
    SDL_RenderPresent(backend.Renderer());
    std::vector<uint32_t> partial = Pixels();
    uint64_t fr = R().FaceRenders();
    R().RedrawAll();
    R().Draw(engine);
    // The pictures the partial draw copied serve the full one too: it makes none.
    EXPECT_EQ(R().FaceRenders(), fr);
    std::vector<uint32_t> full = Pixels();
    size_t differ = 0;
    for (size_t i = 0; i < full.size(); ++i) differ += partial[i] != full[i];
    EXPECT_EQ(differ, 0u);
  }
}

// Faces copied from the cache and rendered texts are bounded by what they really paint, not by a
// guess: over frames of small steps, each building on the last (a bound too tight leaves trails,
// or cuts off what it paints), the screen ends up as a full draw of the last frame would show it.
TEST_F(PartialRedrawTest, SmallStepsOverManyFramesLeaveNoTrails) {
  ASSERT_TRUE(OpenHeadless(540, 960, true));
  Board();
  const float kPixel = 1 / engine.CanvasScale();  // canvas units to a screen pixel
  SceneObject* coin = UiSprite("coin", {150, 200}, 90, 90, kWhite);
  SceneObject* label = UiText("Moves 12", {-100, -600}, 60, kWhite);
  label->rect->width = 300;
  SceneObject* bar = UiSprite("button", {-100, -200}, 240, 70, kPanel);
  SceneObject* made = nullptr;
  struct Case {
    const char* what;
    std::function<void()> setUp;  // once, before the first frame
    std::function<void(int)> step;  // each frame
  } cases[] = {
      {"a kept face moves a pixel at a time", [] {},
       [&](int i) {
         coin->localPosition.x += kPixel;
         if (i % 2) coin->localPosition.y -= kPixel;
       }},
      {"a kept face moves by less than a pixel", [] {}, [&](int) { coin->localPosition.x -= 0.4f * kPixel; }},
      {"a kept face pulses by less than a pixel", [] {},
       [&](int i) {
         coin->localScale.x = coin->localScale.y = 1 + (i % 2 ? 0.004f : -0.003f);
         coin->localPosition.y += 0.3f * kPixel;
       }},
      {"a turned face moves a pixel at a time", [&] { bar->localRotation = 33; },
       [&](int i) { bar->localPosition.y += i % 3 ? kPixel : -kPixel; }},
      {"a turned face drifts by less than a pixel", [] {}, [&](int) { bar->localPosition.y += 0.3f * kPixel; }},
      // (The last two steps keep the angle: a turned copy is made for an angle seen twice, so the
      // full draw copies it as the last partial one did.)
      {"a turned face turns", [] {},
       [&](int i) {
         if (i < 6) bar->localRotation += 7;
         else bar->localPosition.x += kPixel;
       }},
      {"a new face is drawn as shapes, held, then copied while it moves", [&] {
         made = UiSprite("coin", {-150, 300}, 110, 110, kPanel);
       },
       [&](int i) {
         if (i >= 3) made->localPosition.x += kPixel;
       }},
      {"a face changes size and is drawn as shapes again", [] {},
       [&](int i) {
         // (At one size in the last two steps: it is made at that size as the full draw would.)
         made->rect->width = 110.0f + static_cast<float>(std::min(i, 6) % 3) * 9;
         made->localPosition.y -= kPixel;
       }},
      {"a text moves a pixel at a time", [] {}, [&](int) { label->localPosition.x += kPixel; }},
      {"a text changes and moves", [] {},
       [&](int i) {
         label->text->text = i % 2 ? "Moves 9" : "Moves 1000";
         label->localPosition.y += kPixel;
       }},
  };
  WarmUp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.setUp();
    for (int i = 0; i < 8; ++i) {
      c.step(i);
      engine.Step(0);
      SDL_RenderPresent(backend.Renderer());
    }
    // Once more with nothing changed, which paints nothing.
    R().Draw(engine);
    EXPECT_TRUE(R().LastDrawWasPartial());
    EXPECT_TRUE(R().PaintedRects().empty());
    std::vector<uint32_t> partial = Pixels();
    R().RedrawAll();
    R().Draw(engine);
    std::vector<uint32_t> full = Pixels();
    SDL_RenderPresent(backend.Renderer());
    size_t differ = 0;
    for (size_t i = 0; i < full.size(); ++i) differ += partial[i] != full[i];
    EXPECT_EQ(differ, 0u);
  }
}

// A kept face stepping a pixel repaints about its picture, far less than a bound for any face;
// one moved within its pixel is copied to the same pixels, and nothing is painted.
TEST_F(PartialRedrawTest, AKeptFaceSteppingAPixelRepaintsLittleMoreThanItself) {
  ASSERT_TRUE(OpenHeadless(540, 960, true));
  Board();
  const float kPixel = 1 / engine.CanvasScale();
  SceneObject* coin = UiSprite("coin", {150, 200}, 90, 90, kWhite);
  for (int i = 0; i < 3; ++i) {
    coin->localPosition.x += kPixel;
    R().Draw(engine);
  }
  coin->localPosition.x += kPixel;
  R().Draw(engine);
  SDL_Rect painted = R().LastPainted();
  SDL_Rect box = CanvasBox(coin->localPosition, 90, 90);
  // The coin's own box and a pixel's step, with room for its rim and shadow (a bound for any
  // face of its size reaches past twice its size).
  EXPECT_LE(painted.w, box.w * 3 / 2);
  EXPECT_LE(painted.h, box.h * 3 / 2);
  EXPECT_TRUE(Covers(painted, box));
  // Half way to the middle of the pixel its centre rounds to.
  Vec3 at = engine.CanvasToScreen(coin->localPosition);
  coin->localPosition.x += (std::round(at.x) - at.x) * 0.5f * kPixel;
  coin->localPosition.y -= (std::round(at.y) - at.y) * 0.5f * kPixel;
  R().Draw(engine);
  EXPECT_TRUE(R().LastDrawWasPartial());
  EXPECT_TRUE(R().PaintedRects().empty());
}

// A turned face copied from its kept turned picture repaints about its shape, not the whole
// turned rectangle of its picture (whose corners a turn leaves empty).
TEST_F(PartialRedrawTest, ATurnedKeptFaceRepaintsAboutItsShape) {
  ASSERT_TRUE(OpenHeadless(540, 960, true));
  Board();
  const float kPixel = 1 / engine.CanvasScale();
  hand->localRotation = 45;
  WarmUp();
  for (int i = 0; i < 3; ++i) {
    hand->localPosition.y += kPixel;
    R().Draw(engine);
  }
  // Where the hand paints: what a full draw changes when it comes.
  hand->SetActive(false);
  R().RedrawAll();
  R().Draw(engine);
  std::vector<uint32_t> without = Pixels();
  hand->SetActive(true);
  R().RedrawAll();
  R().Draw(engine);
  std::vector<uint32_t> with = Pixels();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(backend.Renderer(), &w, &h);
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      if (with[i] == without[i]) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  ASSERT_GE(x1, x0);
  const SDL_Rect shape{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  hand->localPosition.x += kPixel;
  R().Draw(engine);
  ASSERT_TRUE(R().LastDrawWasPartial());
  SDL_Rect painted = R().LastPainted();
  EXPECT_TRUE(Covers(painted, shape));
  // The step, and two pixels each side for rounding (the turned rectangle is a third wider).
  EXPECT_LE(painted.w, shape.w + 6);
  EXPECT_LE(painted.h, shape.h + 6);
}

// The painted rectangles hold a moved face where it was and where it is, and little else.
TEST_F(PartialRedrawTest, TheRepaintCoversAMovedFacesOldAndNewPlace) {
  ASSERT_TRUE(OpenHeadless(540, 960, true));
  Board();
  // Warmed up, so that the full draws compared against copy the same pictures.
  for (int i = 0; i < 3; ++i) {
    R().RedrawAll();
    R().Draw(engine);
  }
  struct Case {
    Vec3 from, to;
  } cases[] = {{{-200, -300, 0}, {-190, -300, 0}}, {{-190, -300, 0}, {300, 200, 0}}, {{300, 200, 0}, {300, 500, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
    hand->localPosition = c.from;
    R().Draw(engine);
    std::vector<uint32_t> before = Pixels();
    hand->localPosition = c.to;
    R().Draw(engine);
    std::vector<SDL_Rect> painted = R().PaintedRects();
    // Every pixel a full draw of the new place changes is in a painted rectangle.
    R().RedrawAll();
    R().Draw(engine);
    std::vector<uint32_t> after = Pixels();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(backend.Renderer(), &w, &h);
    size_t changed = 0, outside = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
        if (before[i] == after[i]) continue;
        ++changed;
        SDL_Point p{x, y};
        outside += std::none_of(painted.begin(), painted.end(), [&](const SDL_Rect& r) { return SDL_PointInRect(&p, &r); });
      }
    EXPECT_GT(changed, 0u);
    EXPECT_EQ(outside, 0u);
  }
  // A small step repaints a small part of the window.
  hand->localPosition = {0, 0, 0};
  R().Draw(engine);
  hand->localPosition = {4, 3, 0};
  R().Draw(engine);
  SDL_Rect painted = R().LastPainted();
  EXPECT_LT(painted.w * painted.h, 540 * 960 / 10);
  // Nothing changed: nothing is painted, and the screen stays as it was.
  std::vector<uint32_t> before = Pixels();
  R().Draw(engine);
  EXPECT_EQ(R().LastPainted().w * R().LastPainted().h, 0);
  EXPECT_EQ(Pixels(), before);
  // After RedrawAll, and with partial drawing off, the whole screen is painted.
  for (bool keeps : {true, false}) {
    R().SetKeepsPicture(keeps);
    if (keeps) R().RedrawAll();
    hand->localPosition.x += 1;
    R().Draw(engine);
    SDL_Rect all = R().LastPainted();
    EXPECT_EQ(all.w, 540) << keeps;
    EXPECT_EQ(all.h, 960) << keeps;
  }
}

// Far apart changes are painted as rectangles of their own, not one holding both; a backdrop
// over the whole screen that moves changes nothing on it.
TEST_F(PartialRedrawTest, FarApartChangesPaintApartAndAMovedBackdropNothing) {
  ASSERT_TRUE(OpenHeadless(540, 960, true));
  Board();
  SceneObject* coin = UiSprite("coin", {200, 800}, 90, 90, kWhite);
  R().Draw(engine);
  hand->localPosition = {-190, -300, 0};
  coin->localPosition = {210, 800, 0};
  R().Draw(engine);
  ASSERT_GE(R().PaintedRects().size(), 2u);
  long painted = 0;
  for (const SDL_Rect& r : R().PaintedRects()) painted += static_cast<long>(r.w) * r.h;
  SDL_Rect all = R().LastPainted();
  EXPECT_LT(painted, static_cast<long>(all.w) * all.h / 4);
  EXPECT_TRUE(Covers(all, CanvasBox({-190, -300, 0}, 160, 160)));
  EXPECT_TRUE(Covers(all, CanvasBox({210, 800, 0}, 90, 90)));

  SceneObject* backdrop = UiSprite("rect", {0, 0}, 100000, 100000, Color{0, 0, 0, 0.4f});
  R().Draw(engine);
  std::vector<uint32_t> before = Pixels();
  backdrop->localPosition = {300, -200, 0};
  R().Draw(engine);
  EXPECT_TRUE(R().PaintedRects().empty());
  EXPECT_EQ(Pixels(), before);
}

// A see-through cover over the whole screen (a button that catches a tap anywhere) paints
// nothing, so switching it on or off repaints only what really changes under it.
TEST_F(PartialRedrawTest, AnInvisibleCoverComingOrGoingRepaintsNothing) {
  ASSERT_TRUE(OpenHeadless(540, 960, true));
  Board();
  SceneObject* cover = UiSprite("rect", {0, 0}, 1080, 1920, Color{0, 0, 0, 0});
  SceneObject* plate = UiSprite("panel", {0, -600}, 500, 100, kPanel, cover);
  WarmUp();
  for (int i = 0; i < 5; ++i) R().Draw(engine);
  ASSERT_TRUE(R().PaintedRects().empty());
  std::vector<uint32_t> shown = Pixels();
  // What the plate alone repaints when it goes.
  plate->SetActive(false);
  R().Draw(engine);
  SDL_Rect plateOnly = R().LastPainted();
  ASSERT_GT(plateOnly.w, 0);
  ASSERT_LT(plateOnly.h, 480);
  plate->SetActive(true);
  R().Draw(engine);
  for (bool on : {false, true}) {
    cover->SetActive(on);
    R().Draw(engine);
    ASSERT_FALSE(R().PaintedRects().empty()) << on;
    for (const SDL_Rect& r : R().PaintedRects())
      EXPECT_TRUE(Covers(plateOnly, r)) << on << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
  EXPECT_EQ(Pixels(), shown);
}

// A hidden branch given to Prepare has its pictures and texts made while hidden, one a draw,
// so the draw that shows it makes none and repaints only where they land, as a full draw does.
TEST_F(PartialRedrawTest, APreparedBranchComesUpWithoutMakingAnything) {
  ASSERT_TRUE(OpenHeadless(540, 960, true));
  Board();
  SceneObject* line = UiSprite("button", {0, -500}, 900, 96, kPanel);
  UiText("Tap the bulb to see where every tile belongs", {0, 0}, 40, kWhite, line);
  SceneObject* badge = UiSprite("panel", {300, -200}, 130, 130, kTile, line);  // at (300, -700)
  line->SetActive(false);
  WarmUp();
  R().Prepare(*line);
  R().Prepare(*line);  // asked twice, queued once
  EXPECT_EQ(R().PreparesPending(), 1u);
  auto made = [&] { return R().FaceRenders() + R().TextRenders(); };
  uint64_t start = made();
  for (int i = 0; i < 20 && R().PreparesPending() > 0; ++i) {
    uint64_t before = made();
    hand->localPosition.x += 1;  // draws that paint, and draws that find nothing changed
    R().Draw(engine);
    R().Draw(engine);
    EXPECT_LE(made() - before, 2u) << "one thing made ahead a draw";
  }
  EXPECT_EQ(R().PreparesPending(), 0u);
  EXPECT_GE(made() - start, 3u);  // the pill, the panel and the text
  uint64_t ahead = made();
  line->SetActive(true);
  R().Draw(engine);
  EXPECT_EQ(made(), ahead) << "showing it made something";
  SDL_Rect pill = CanvasBox({0, -500, 0}, 900, 96), panel = CanvasBox({300, -700, 0}, 130, 130);
  SDL_Rect both;
  SDL_UnionRect(&pill, &panel, &both);
  SDL_Rect around{both.x - 20, both.y - 20, both.w + 40, both.h + 40};
  for (const SDL_Rect& r : R().PaintedRects())
    EXPECT_TRUE(Covers(around, r)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
  std::vector<uint32_t> partial = Pixels();
  R().RedrawAll();
  R().Draw(engine);
  EXPECT_EQ(Pixels(), partial);
  EXPECT_TRUE(badge->ActiveInHierarchy());
}

// Prepared texts stay beyond the text cache's idle time; a branch that goes, or is not part of
// the interface, leaves the queue.
TEST_F(PartialRedrawTest, PreparedTextsWaitAndGoneBranchesLeaveTheQueue) {
  ASSERT_TRUE(OpenHeadless(540, 960, true));
  Board();
  SceneObject* note = UiText("Ready when you are", {0, -600}, 48, kWhite);
  note->SetActive(false);
  WarmUp();
  R().Prepare(*note);
  R().Draw(engine);
  ASSERT_EQ(R().PreparesPending(), 0u);
  uint64_t texts = R().TextRenders();
  // Twice the text cache's idle time in draws that paint (the hand steps a whole pixel each).
  uint64_t painted = R().PartialDraws();
  for (int i = 0; i < 600; ++i) {
    hand->localPosition.x = static_cast<float>(i % 40) * 2 - 200;
    R().Draw(engine);
  }
  ASSERT_GE(R().PartialDraws() - painted, 480u);
  note->SetActive(true);
  R().Draw(engine);
  EXPECT_EQ(R().TextRenders(), texts);

  SceneObject* gone = UiSprite("panel", {0, 300}, 200, 200, kPanel);
  gone->SetActive(false);
  SceneObject* world = WorldSprite("hex", {0, 0, 0}, kTile);
  R().Prepare(*gone);
  R().Prepare(*world);
  engine.Destroy(gone);
  engine.Step(0);
  R().Draw(engine);
  EXPECT_EQ(R().PreparesPending(), 0u);
}

// A backdrop whose flat part covers the screen is filled as one rectangle: it looks as its
// shapes do (drawn when it is turned a hair), within a step of rounding.
TEST_F(PartialRedrawTest, AFilledBackdropLooksAsItsShapes) {
  ASSERT_TRUE(OpenHeadless(540, 960, false));
  Board();
  for (float alpha : {1.0f, 0.55f, 0.2f}) {
    SCOPED_TRACE(alpha);
    SceneObject* backdrop = UiSprite("rect", {0, 0}, 100000, 100000, Color{0.1f, 0.5f, 0.3f, alpha});
    R().Draw(engine);
    std::vector<uint32_t> filled = Pixels();
    backdrop->localRotation = 0.001f;
    R().Draw(engine);
    std::vector<uint32_t> shapes = Pixels();
    size_t differ = 0;
    for (size_t i = 0; i < filled.size(); ++i)
      for (int sh = 0; sh < 24; sh += 8)
        differ += std::abs(static_cast<int>(filled[i] >> sh & 0xff) - static_cast<int>(shapes[i] >> sh & 0xff)) > 2;
    EXPECT_EQ(differ, 0u);
    engine.Destroy(backdrop);
    engine.Step(0);
  }
}

// A tween played again makes no new pictures: every face it shows is copied from what the
// first play made, and no draw of the first play made more than a few.
TEST_F(PartialRedrawTest, ATweenPlayedAgainMakesNoPictures) {
  ASSERT_TRUE(OpenHeadless(540, 960, true));
  SceneObject* coin = UiSprite("coin", {0, 0}, 120, 120, kWhite);
  SceneObject* button = UiSprite("button", {0, -400}, 500, 140, kPanel);
  SceneObject* spark = UiSprite("star", {200, 300}, 80, 80, kWhite);
  auto play = [&] {
    for (int i = 0; i <= 30; ++i) {
      float t = static_cast<float>(i) / 30;
      coin->localScale = {0.1f + 1.4f * t, 0.1f + 1.4f * t, 1};  // pops up past its size
      coin->localRotation = 360 * t;
      coin->localPosition = {-200 + 400 * t, 100 * t, 0};
      button->localScale = {1 + 0.1f * (1 - t), 1 + 0.1f * (1 - t), 1};
      spark->sprite->color.a = 1 - t;
      uint64_t made = R().FaceRenders();
      R().Draw(engine);
      EXPECT_LE(R().FaceRenders() - made, static_cast<uint64_t>(FaceCache::kMakesPerDraw)) << i;
    }
  };
  play();
  uint64_t afterFirst = R().FaceRenders();
  EXPECT_GT(afterFirst, 0u);
  play();
  EXPECT_EQ(R().FaceRenders(), afterFirst);
}

// Under an opaque panel nothing is painted: a change over it repaints from the panel up, and a
// change around it (a backdrop under it darkening) paints what lies under it only around it.
// The screen still ends up as a full draw leaves it.
TEST_F(PartialRedrawTest, NothingUnderAnOpaquePanelIsPainted) {
  ASSERT_TRUE(OpenHeadless(540, 960, true));
  // Drawn from its shapes on every draw (never kept as a picture): its triangles show in the
  // draw's batch calls whenever it is painted.
  Drawing shapes;
  shapes.draw = [](Painter& p, const PaintBox& f, Rgba tint) {
    p.Polygon(f.Map({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}), tint);
  };
  Drawings::Register("test:shapesUnderPanel", shapes);
  UiSprite("test:shapesUnderPanel", {0, 100}, 120, 120, kTile);
  SceneObject* backdrop = UiSprite("rect", {0, 0}, 100000, 100000, Color{0, 0, 0, 0.3f});
  UiSprite("panel", {0, 100}, 800, 500, kPanel);
  SceneObject* coin = UiSprite("coin", {-120, 100}, 90, 90, kWhite);
  UiText("Well done", {0, 300}, 60, kWhite);
  WarmUp();
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"a coin moves over the panel", [&] { coin->localPosition.x += 30; }},
      {"the backdrop under it darkens", [&] { backdrop->sprite->color.a += 0.1f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    R().Draw(engine);
    ASSERT_TRUE(R().LastDrawWasPartial());
    ASSERT_FALSE(R().PaintedRects().empty());
    EXPECT_EQ(R().LastBatchCalls(), 0) << "the face under the panel was painted";
    SDL_RenderPresent(backend.Renderer());
    std::vector<uint32_t> partial = Pixels();
    R().RedrawAll();
    R().Draw(engine);
    EXPECT_GT(R().LastBatchCalls(), 0);  // a full draw paints it
    EXPECT_EQ(Pixels(), partial);
  }
}

// Drawn into the kept texture (the accelerated renderer's way; SDL's software renderer takes the
// same way here, where no accelerated renderer can be made), each frame puts on the window what
// a full repaint shows, while painting only what changed; a resize and lost targets repaint it
// whole.
TEST_F(PartialRedrawTest, ThroughTheKeptTextureEachFrameShowsWhatAFullRepaintShows) {
  SdlOptions o;
  o.headless = true;
  o.renderer = "accelerated";
  o.drawIntoTexture = true;
  o.paceFixedFrames = false;
  ASSERT_TRUE(backend.Open(engine, o));
  Board();
  SceneObject* emitter = nullptr;
  SceneObject* backdrop = nullptr;
  auto push = [](Uint32 type) {
    SDL_Event ev{};
    ev.type = type;
    SDL_PushEvent(&ev);
  };
  // How much of the screen the frame repaints.
  enum Paint { kWhole, kPart, kLittle };
  struct Case {
    const char* what;
    std::function<void()> change;
    Paint paint;
    // Pictures are made afresh at a new size, first drawn as shapes and then copied; a few full
    // repaints (screenshots) settle them before the window is compared.
    bool settle = false;
  } cases[] = {
      {"the hand moves", [&] { hand->localPosition = {150, -120, 0}; }, kLittle},
      {"a text changes", [&] { title->text->text = "Level 13"; }, kLittle},
      {"a tile slides", [&] { engine.WorldRoot()->Child(3)->localPosition.x += 0.4f; }, kLittle},
      // The tiles held still: the back layer is made afresh inside the clipped repaint.
      {"the hand moves again", [&] { hand->localPosition = {-100, 200, 0}; }, kLittle},
      {"particles come", [&] {
         emitter = engine.CreateUi("Emitter");
         emitter->particles = ParticleEmitter{};
         emitter->particles->kind = "confetti";
         emitter->particles->size = 30;
         emitter->particles->speed = 300;
         emitter->particles->palette = {Color::Rgb(255, 255, 0)};
         engine.Emit(emitter, 20);
       }, kPart},
      {"a backdrop over everything comes", [&] {
         backdrop = UiSprite("rect", {0, 0}, 100000, 100000, Color{0, 0, 0, 0.3f});
       }, kPart},
      // A turned face seen again at its angle is copied from a turned picture made for it in the
      // middle of the clipped repaint, under the backdrop.
      {"the hand turns and steps", [&] {
         hand->localRotation = 30;
         backend.StepFixedFrame();
         hand->localPosition.x += 2 / engine.CanvasScale();
       }, kLittle},
      {"the panel turns under it", [&] { panel->localRotation = 4; }, kPart},
      {"the backdrop goes", [&] { backdrop->SetActive(false); }, kPart},
      {"the window is resized", [&] { backend.ResizeWindow(600, 900); }, kWhole, true},
      {"the hand moves in the new size", [&] { hand->localPosition = {100, 100, 0}; }, kLittle},
      {"the renderer's targets are reset", [&] { push(SDL_RENDER_TARGETS_RESET); }, kWhole},
      {"the title moves after it", [&] { title->localPosition.y -= 40; }, kLittle},
      {"the renderer's device is reset", [&] { push(SDL_RENDER_DEVICE_RESET); }, kWhole},
  };
  // Warmed up by full repaints, so that the screenshots compared against copy the same pictures.
  ASSERT_TRUE(backend.StepFixedFrame());
  ASSERT_TRUE(backend.DrawsIntoTexture());
  for (int i = 0; i < 3; ++i) Shot("kept-texture.png");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    ASSERT_TRUE(backend.StepFixedFrame());
    EXPECT_EQ(R().LastDrawWasPartial(), c.paint != kWhole);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(backend.Renderer(), &w, &h);
    long painted = 0;
    for (const SDL_Rect& r : R().PaintedRects()) painted += static_cast<long>(r.w) * r.h;
    EXPECT_GT(painted, 0);
    if (c.paint == kLittle) EXPECT_LT(painted, static_cast<long>(w) * h / 4);
    if (c.settle)
      for (int i = 0; i < 3; ++i) Shot("kept-texture.png");
    // What the window shows, against a screenshot, which repaints the whole screen.
    EXPECT_EQ(SDL_GetRenderTarget(backend.Renderer()), nullptr);
    std::vector<uint32_t> shown = Pixels();
    RgbImage full = Shot("kept-texture.png");
    ASSERT_EQ(full.width, w);
    ASSERT_EQ(full.height, h);
    size_t differ = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t p = shown[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        RgbImage::Px q = full.At(x, y);
        differ += static_cast<int>(p >> 16 & 0xff) != q.r || static_cast<int>(p >> 8 & 0xff) != q.g ||
                  static_cast<int>(p & 0xff) != q.b;
      }
    EXPECT_EQ(differ, 0u);
  }
  // The kept picture is the window's own: what the window showed, a full repaint straight into
  // it shows too.
  std::vector<uint32_t> shown = Pixels();
  R().RedrawAll();
  R().Draw(engine);
  EXPECT_EQ(Pixels(), shown);
}

}  // namespace
