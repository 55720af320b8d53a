// The world's still back layer, kept as one picture, follows every change of how its faces and texts look.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SdlTestSupport.h"

using namespace sdltest;

namespace {

const Color kCell = Color::Rgb(62, 78, 96);
const Color kTile = Color::Rgb(230, 90, 60);
const Color kOther = Color::Rgb(40, 200, 90);
const Color kOneStep = Color::Rgb(62, 79, 96);

// Drawn whole every frame, or repainting only what changed (the software window's way).
class BackLayerTest : public SdlFixture, public ::testing::WithParamInterface<bool> {
 protected:
  SceneRenderer& R() { return *backend.Scene(); }

  // What is on the screen now, read back without drawing.
  std::vector<uint32_t> Pixels() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(backend.Renderer(), &w, &h);
    std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    EXPECT_EQ(SDL_RenderReadPixels(backend.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4), 0);
    for (uint32_t& p : px) p &= 0xffffff;
    return px;
  }
  uint32_t PixelAt(Vec3 world) {
    Vec3 s = engine.WorldToScreen(world);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(backend.Renderer(), &w, &h);
    return Pixels()[static_cast<size_t>(s.y) * static_cast<size_t>(w) + static_cast<size_t>(s.x)];
  }
  static int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int sh = 0; sh < 24; sh += 8) d += std::abs(static_cast<int>(a >> sh & 0xff) - static_cast<int>(b >> sh & 0xff));
    return d;
  }

  // A frame as the window has it, with a hand moving over the board (so frames keep being drawn):
  // the backend draws what changed, and the picture is presented.
  void Frame() {
    hand->localPosition.x += 3;
    engine.Step(0);
    SDL_RenderPresent(backend.Renderer());
  }

  // Twenty cells with their numbers behind one tile: the cells and numbers make the layer. Above
  // them, in front, a cell and a tile in each colour a case turns one to, so that the pictures
  // of those faces are made before the change (a face seen for the first time is drawn from its
  // shapes, which differs a little at its edges from the picture a fresh draw copies).
  void Board() {
    engine.camera.position = {0, 0, -10};
    engine.camera.orthographicSize = 5;
    for (int i = 0; i < 20; ++i) {
      Vec3 at{-2.0f + static_cast<float>(i % 5), -2.0f + static_cast<float>(i / 5) * 0.86f, 2};
      cells.push_back(WorldSprite("cell", at, kCell));
      SceneObject* label = engine.Create("Label");
      label->localPosition = {at.x, at.y, 1.99f};
      label->text = TextElement{std::to_string(i), 30, Color::Rgb(200, 200, 200), 0, true};
      labels.push_back(label);
    }
    tile = WorldSprite("hex", {0, 0, 0}, kTile);
    WorldSprite("cell", {-2, 2.5f, 0}, kOther);
    WorldSprite("cell", {0, 2.5f, 0}, kOneStep);
    WorldSprite("hex", {2, 2.5f, 0}, kOther);
    hand = UiSprite("hand", {-200, -300}, 160, 160, Color::Rgb(250, 220, 190));
  }

  std::vector<SceneObject*> cells, labels;
  SceneObject* tile = nullptr;
  SceneObject* hand = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Draws, BackLayerTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "RepaintingWhatChanged" : "DrawnWhole"; });

// A colour change shows in the frame it is made, whether the layer is drawn piece by piece
// that frame or copied, and the picture the layer is then made again from shows it too.
TEST_P(BackLayerTest, AColourChangeShowsAtOnceAndInTheLayerMadeAfter) {
  ASSERT_TRUE(OpenHeadless(540, 960, GetParam()));
  Board();
  struct Case {
    const char* what;
    std::function<void()> change;
    // A point the change shows at (a cell's colour beside its number, clear of its neighbours);
    // none for a number, whose glyphs are hard to hit.
    std::optional<Vec3> where;
  } cases[] = {
      {"a cell takes another colour", [&] { cells[3]->sprite->color = kOther; }, Vec3{1, -2.3f, 2}},
      {"a cell fades", [&] { cells[10]->sprite->color.a = 0.3f; }, Vec3{-2, -0.58f, 2}},
      {"a cell's colour changes by one step", [&] { cells[15]->sprite->color = kOneStep; }, Vec3{-2, 0.88f, 2}},
      {"a number takes another colour", [&] { labels[6]->text->color = kOther; }, std::nullopt},
      {"the tile in front takes another colour", [&] { tile->sprite->color = kOther; }, Vec3{0.2f, 0.2f, 0}},
  };
  // Warmed up: every face's picture made, the layer kept.
  engine.Step(0);
  for (int i = 0; i < 3; ++i) {
    R().RedrawAll();
    R().Draw(engine);
    SDL_RenderPresent(backend.Renderer());
  }
  ASSERT_TRUE(R().LayerKept()) << "the still cells and numbers are kept as one picture";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t before = c.where ? PixelAt(*c.where) : 0;
    c.change();
    Frame();
    if (c.where) {
      EXPECT_NE(PixelAt(*c.where), before) << "the change shows in its frame";
    }
    // Still again: the layer is made afresh, and faces seen twice are copied from their pictures.
    for (int i = 0; i < 3; ++i) Frame();
    std::vector<uint32_t> shown = Pixels();
    // The same scene drawn whole from no kept layer at all.
    R().DropPictures();
    R().RedrawAll();
    R().Draw(engine);
    std::vector<uint32_t> fresh = Pixels();
    size_t differ = 0;
    int worst = 0;
    for (size_t i = 0; i < fresh.size(); ++i)
      if (shown[i] != fresh[i]) {
        ++differ;
        worst = std::max(worst, Distance(shown[i], fresh[i]));
      }
    EXPECT_EQ(differ, 0u) << "largest difference " << worst;
    SDL_RenderPresent(backend.Renderer());
  }
}

}  // namespace
