// The shape batch on SDL's software renderer: a large fill, laid as many short pieces and with
// its opaque triangles written without blending, paints what one plain blended fill would.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sdl/Shapes.h"
#include "platform/Painter.h"

namespace {

constexpr int kW = 520, kH = 560;
constexpr uint32_t kMagenta = 0xffff00ff;

// A software renderer drawing into a surface of its own, cleared to magenta.
struct Canvas {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  Canvas() {
    if (!r) return;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 255, 0, 255, 255);
    SDL_RenderClear(r);
  }
  ~Canvas() {
    if (r) SDL_DestroyRenderer(r);
    if (surface) SDL_FreeSurface(surface);
  }
  uint32_t At(int x, int y) const {
    return static_cast<const uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x];
  }
};

int Channel(uint32_t px, int c) { return static_cast<int>(px >> (16 - 8 * c) & 0xff); }

// What `alpha` of `top` over `under` comes to, a channel at a time.
int Over(int under, int top, float alpha) { return static_cast<int>(under + (top - under) * alpha + 0.5f); }

std::vector<PaintPoint> Panel(float x0, float y0, float x1, float y1, float radius) {
  return Outlines::RoundRect(x0, y0, x1, y1, radius, 6);
}

}  // namespace

// A large rounded panel (its corners' wedges are long and thin, so they are cut into pieces):
// every pixel well inside is painted once, with no crack showing the background and no seam
// blended twice, whatever its alpha; a rim gradient stays smooth across the pieces.
TEST(ShapesTest, ALargeFillPaintsItsInsideOnceAndWhole) {
  struct Case {
    const char* name;
    Rgba colour;
    bool gradient;
  };
  const Case cases[] = {
      {"opaque", Rgba{0.2f, 0.6f, 0.4f, 1}, false},
      {"see-through", Rgba{0.1f, 0.2f, 0.9f, 0.3f}, false},
      {"opaque, rim colours", Rgba{0.9f, 0.8f, 0.3f, 1}, true},
  };
  const float x0 = 40, y0 = 30, x1 = 480, y1 = 530, radius = 18;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas;
    ASSERT_NE(canvas.r, nullptr) << SDL_GetError();
    sdlgfx::ShapeBatch batch(canvas.r);
    std::vector<PaintPoint> pts = Panel(x0, y0, x1, y1, radius);
    std::vector<Rgba> rim;
    // Lighter towards the top, as a bevel's rim is.
    for (const PaintPoint& p : pts) rim.push_back(c.colour.Scaled(0.8f + 0.4f * (y1 - p.y) / (y1 - y0)));
    batch.Fill(pts, c.colour, 1.0f, 0.0f, c.gradient ? &rim : nullptr);
    batch.Flush();
    SDL_RenderFlush(canvas.r);
    int cracks = 0, wrong = 0, jumps = 0;
    for (int y = static_cast<int>(y0) + 3; y < static_cast<int>(y1) - 3; ++y)
      for (int x = static_cast<int>(x0 + radius) + 3; x < static_cast<int>(x1 - radius) - 3; ++x) {
        uint32_t px = canvas.At(x, y);
        if (px == kMagenta) ++cracks;
        if (c.gradient) {
          // Neighbours differ by a small step of the gradient, never by a seam.
          for (int ch = 0; ch < 3; ++ch)
            if (std::abs(Channel(px, ch) - Channel(canvas.At(x + 1, y), ch)) > 2 ||
                std::abs(Channel(px, ch) - Channel(canvas.At(x, y + 1), ch)) > 2)
              ++jumps;
          continue;
        }
        const int want[3] = {Over(255, static_cast<int>(c.colour.r * 255 + 0.5f), c.colour.a),
                             Over(0, static_cast<int>(c.colour.g * 255 + 0.5f), c.colour.a),
                             Over(255, static_cast<int>(c.colour.b * 255 + 0.5f), c.colour.a)};
        for (int ch = 0; ch < 3; ++ch)
          if (std::abs(Channel(px, ch) - want[ch]) > 2) {
            ++wrong;
            break;
          }
      }
    EXPECT_EQ(cracks, 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(jumps, 0);
    // The soft edge still fades out beyond the outline, and nothing lands outside it.
    EXPECT_EQ(canvas.At(static_cast<int>(x0) - 3, (kH / 2)), kMagenta);
    EXPECT_NE(canvas.At(static_cast<int>(x0) + 1, (kH / 2)), kMagenta);
  }
}

// Opaque triangles go to the renderer apart from the blended ones, in runs: a see-through fill
// drawn after an opaque one in the same batch still lies over it, and an opaque one drawn after
// a see-through one covers it.
TEST(ShapesTest, OpaqueAndSeeThroughFillsKeepTheirOrder) {
  const Rgba red{1, 0, 0, 1}, blue{0, 0, 1, 0.5f};
  const float alpha = blue.a;
  struct Case {
    const char* name;
    bool opaqueFirst;
  };
  for (const Case& c : {Case{"see-through over opaque", true}, Case{"opaque over see-through", false}}) {
    SCOPED_TRACE(c.name);
    Canvas canvas;
    ASSERT_NE(canvas.r, nullptr) << SDL_GetError();
    sdlgfx::ShapeBatch batch(canvas.r);
    auto square = [&](float x, Rgba col) { batch.Fill(Panel(x, 100, x + 200, 300, 4), col); };
    if (c.opaqueFirst) {
      square(50, red);
      square(150, blue);
    } else {
      square(150, blue);
      square(50, red);
    }
    batch.Flush();
    SDL_RenderFlush(canvas.r);
    uint32_t overlap = canvas.At(200, 200), blueOnly = canvas.At(300, 200);
    if (c.opaqueFirst) {
      EXPECT_NEAR(Channel(overlap, 0), Over(255, 0, alpha), 2);
      EXPECT_NEAR(Channel(overlap, 2), Over(0, 255, alpha), 2);
    } else {
      EXPECT_EQ(overlap, 0xffff0000u);
    }
    EXPECT_NEAR(Channel(blueOnly, 0), Over(255, 0, alpha), 2);
    EXPECT_NEAR(Channel(blueOnly, 2), Over(255, 255, alpha), 2);
  }
}
