// Texts at many sizes share one font of each weight: a text looks the same whatever sizes were drawn before it.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/TextCache.h"

using namespace sdltest;

namespace {

class TextCacheTest : public SdlFixture {
 protected:
  std::vector<uint32_t> DrawAlone(TextCache& cache, const std::string& text, bool bold, float px, uint64_t draw) {
    SDL_Renderer* r = backend.Renderer();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    sdlgfx::ShapeBatch batch(r);
    cache.Draw(batch, text, bold, 0, sdlgfx::Rgba{1, 1, 1, 1}, 270, 300, px, 0, 0, draw);
    std::vector<uint32_t> px32(540 * 600);
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px32.data(), 540 * 4), 0);
    return px32;
  }
  // The columns the text's pixels span.
  static int Width(const std::vector<uint32_t>& px) {
    int x0 = 540, x1 = -1;
    for (size_t i = 0; i < px.size(); ++i)
      if (px[i] & 0xffffff) {
        x0 = std::min(x0, static_cast<int>(i % 540));
        x1 = std::max(x1, static_cast<int>(i % 540));
      }
    return x1 - x0 + 1;
  }
};

TEST_F(TextCacheTest, ATextLooksTheSameAfterOtherSizes) {
  ASSERT_TRUE(OpenHeadless(540, 600));
  if (!backend.Scene()->FontsAvailable()) GTEST_SKIP() << "no fonts in " << SceneRenderer::kDefaultFontDir;
  struct Case {
    bool bold;
    std::vector<float> before;  // sizes drawn (with other texts) before the one compared
  } cases[] = {{false, {20, 64, 33}}, {true, {90, 12}}, {false, {40}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bold);
    TextCache fresh(backend.Renderer(), SceneRenderer::kDefaultFontDir);
    std::vector<uint32_t> alone = DrawAlone(fresh, "Level 12", c.bold, 40, 1);
    TextCache used(backend.Renderer(), SceneRenderer::kDefaultFontDir);
    uint64_t draw = 1;
    int lastWidth = 0;
    for (size_t i = 0; i < c.before.size(); ++i) {
      int w = Width(DrawAlone(used, "Moves 345", c.bold, c.before[i], draw++));
      // Each size really is that size: widths follow the sizes.
      if (i > 0) {
        EXPECT_EQ(w > lastWidth, c.before[i] > c.before[i - 1]) << c.before[i];
      }
      lastWidth = w;
    }
    EXPECT_EQ(DrawAlone(used, "Level 12", c.bold, 40, draw), alone);
  }
}

}  // namespace
