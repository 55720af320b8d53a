// What a frame's display list covers: whatever paints otherwise is repainted, however little of the thing moved.
#include <SDL.h>

#include <functional>
#include <vector>

#include "SdlTestSupport.h"

using namespace sdltest;

namespace {

class DisplayListTest : public SdlFixture {
 protected:
  SceneRenderer& R() { return *backend.Scene(); }

  std::vector<uint32_t> Pixels() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(backend.Renderer(), &w, &h);
    std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    EXPECT_EQ(SDL_RenderReadPixels(backend.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4), 0);
    for (uint32_t& p : px) p &= 0xffffff;
    return px;
  }
};

// Changes that leave every position as it was but still paint otherwise: a draw that repaints
// what changed leaves the screen as a draw of the whole screen shows it, and the signature (which
// decides whether a renderer drawing whole frames draws at all) changes with them.
TEST_F(DisplayListTest, AChangeThatLeavesEverythingInPlaceStillRepaints) {
  ASSERT_TRUE(OpenHeadless(540, 960, true));
  // A scroll view whose content is wider than itself, cut at its sides.
  SceneObject* view = engine.CreateUi("Scroll");
  view->localPosition = {0, 300, 0};
  view->rect->width = 600;
  view->rect->height = 300;
  view->scroll = ScrollView{300, 1};
  SceneObject* content = engine.CreateUi("Content", view);
  content->rect->width = 900;
  content->rect->height = 300;
  UiSprite("block", {0, 0}, 900, 300, Color::Rgb(220, 40, 40), content);
  // Sparks that sit where their emitter is (only their size follows its scale).
  SceneObject* emitter = engine.CreateUi("Sparks");
  emitter->localPosition = {0, -400, 0};
  emitter->particles = ParticleEmitter{};
  emitter->particles->kind = "confetti";
  for (int i = 0; i < 3; ++i) {
    Particle p;
    p.size = 40;
    p.life = 0.5f;
    p.maxLife = 1;
    p.color = Color::Rgb(255, 220, 0);
    emitter->particles->particles.push_back(p);
  }
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"a scroll view narrows", [&] { view->rect->width = 300; }},
      {"a scroll view widens again", [&] { view->rect->width = 700; }},
      {"an emitter grows", [&] { emitter->localScale = {2, 2, 1}; }},
      {"its particles' lives grow longer", [&] {
         for (Particle& p : emitter->particles->particles) p.maxLife = 4;
       }},
  };
  for (int i = 0; i < 3; ++i) {
    R().RedrawAll();
    R().Draw(engine);
    SDL_RenderPresent(backend.Renderer());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint64_t before = SceneRenderer::Signature(engine);
    c.change();
    EXPECT_NE(SceneRenderer::Signature(engine), before);
    R().Draw(engine);
    EXPECT_TRUE(R().LastDrawWasPartial());
    SDL_RenderPresent(backend.Renderer());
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

}  // namespace
