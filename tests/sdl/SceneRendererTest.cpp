// What the scene renderer puts on screen: board through the camera, canvas letterboxed, texts.
#include <functional>
#include <set>

#include "SdlTestSupport.h"
#include "engine/sdl/BackLayer.h"

using namespace sdltest;

namespace {

const Color kTile = Color::Rgb(230, 90, 60);
const Color kCell = Color::Rgb(62, 78, 96);
const Color kPanel = Color::Rgb(70, 120, 200);

class SceneRendererTest : public SdlFixture {};

// A small board (three tiles on cells, one of them at home) under a panel with a title.
TEST_F(SceneRendererTest, SmallSceneLandsWhereTheCameraPutsIt) {
  ASSERT_TRUE(OpenHeadless(540, 960));
  engine.camera.position = {0.5f, -0.43f, -10};
  engine.camera.orthographicSize = 5;
  const Vec3 tiles[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -0.86f, 0}};
  WorldSprite("hex", tiles[0], kTile);
  WorldSprite("hex", tiles[1], kTile);
  WorldSprite("hexHome", tiles[2], kTile);
  // Cells made after the tiles still lie behind them: depth decides, not creation order.
  for (const Vec3& t : tiles) WorldSprite("cell", {t.x, t.y, 2}, kCell);
  WorldSprite("cell", {-1, 0, 2}, kCell);
  SceneObject* label = engine.Create("Label");
  label->localPosition = {-1, 0, -0.01f};
  label->text = TextElement{"7", 48, Color::Rgb(255, 255, 255), 0, true};
  UiSprite("panel", {0, 700}, 800, 220, kPanel);
  UiText("Level 12", {0, 700}, 90, Color::Rgb(255, 255, 255));

  RgbImage img = Shot("small-scene.png");
  ASSERT_EQ(img.width, 540);
  ASSERT_EQ(img.height, 960);

  std::set<int> colours;
  for (int y = 0; y < img.height; y += 3)
    for (int x = 0; x < img.width; x += 3) {
      auto p = img.At(x, y);
      colours.insert(p.r << 16 | p.g << 8 | p.b);
    }
  EXPECT_GT(colours.size(), 20u) << "the picture is (nearly) blank";

  const Color bg = backend.Scene()->background;
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(Near(At(img, engine.WorldToScreen(tiles[i])), kTile)) << "tile " << i;
  // The home face is a different colour from an ordinary tile.
  EXPECT_FALSE(Near(At(img, engine.WorldToScreen(tiles[2])), kTile, 60));
  // Between two tiles of a row the gap shows the cell underneath, not a tile.
  RgbImage::Px gap = At(img, engine.WorldToScreen({0.5f, 0.0f, 0}));
  EXPECT_FALSE(Near(gap, kTile, 80));
  // Just inside the flat side of a tile it is still the tile.
  EXPECT_FALSE(Near(At(img, engine.WorldToScreen({0.40f, 0.0f, 0})), bg, 30));
  // Empty world and the corner of the screen show the background.
  EXPECT_TRUE(Near(At(img, engine.WorldToScreen({-1.8f, 1.5f, 0})), bg, 0));
  EXPECT_TRUE(Near(img.At(2, img.height - 3), bg, 0));
  // The lone cell shows its own colour at its centre, and its label is drawn over it.
  EXPECT_TRUE(Near(At(img, engine.WorldToScreen({-1, -0.3f, 2})), kCell));
  bool labelSeen = false;
  Vec3 lc = engine.WorldToScreen({-1, 0, 0});
  for (int dy = -15; dy <= 15; ++dy)
    for (int dx = -15; dx <= 15; ++dx)
      if (Near(img.At(static_cast<int>(lc.x) + dx, static_cast<int>(lc.y) + dy), Color::Rgb(255, 255, 255), 30)) labelSeen = true;
  EXPECT_TRUE(labelSeen);
  // The panel sits where the canvas maps it; its title is drawn on it in white.
  EXPECT_TRUE(Near(At(img, engine.CanvasToScreen({-370, 760})), kPanel, 30));
  bool titleSeen = false;
  Vec3 tl = engine.CanvasToScreen({-300, 760}), br = engine.CanvasToScreen({300, 640});
  for (int y = static_cast<int>(tl.y); y < br.y; ++y)
    for (int x = static_cast<int>(tl.x); x < br.x; ++x)
      if (Near(img.At(x, y), Color::Rgb(255, 255, 255), 20)) titleSeen = true;
  EXPECT_TRUE(titleSeen);
}

// The drawing order follows each draw's depths and orders: a face sent behind another, or
// brought before it, between two draws is drawn there in the second.
TEST_F(SceneRendererTest, ADepthOrOrderChangedBetweenDrawsReordersTheFaces) {
  ASSERT_TRUE(OpenHeadless(540, 960));
  engine.camera.position = {0, 0, -10};
  engine.camera.orthographicSize = 5;
  const Color kBlue = Color::Rgb(40, 90, 230);
  SceneObject* red = WorldSprite("hex", {0, 0, 0}, kTile);
  SceneObject* blue = WorldSprite("hex", {0, 0, 1}, kBlue);
  struct Step {
    const char* what;
    std::function<void()> change;
    Color front;
  } steps[] = {
      {"as made", [] {}, kTile},
      {"the front face sent behind", [&] { red->localPosition.z = 2; }, kBlue},
      {"brought back before it", [&] { red->localPosition.z = -1; }, kTile},
      {"at one depth, the higher order in front", [&] {
         red->localPosition.z = blue->localPosition.z = 0;
         red->sprite->order = 1;
         blue->sprite->order = 2;
       }, kBlue},
      {"the orders swapped", [&] { red->sprite->order = 3; }, kTile},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    RgbImage img = Shot("reorder.png");
    EXPECT_TRUE(Near(At(img, engine.WorldToScreen({0, 0, 0})), s.front));
  }
}

TEST_F(SceneRendererTest, WideWindowLetterboxesTheCanvas) {
  ASSERT_TRUE(OpenHeadless(1600, 600));
  ASSERT_EQ(engine.ScreenWidth(), 1600);
  ASSERT_EQ(engine.ScreenHeight(), 600);
  const Color green = Color::Rgb(40, 180, 90);
  // A sharp-cornered block covering the whole reference canvas.
  UiSprite("block", {0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight, green);
  RgbImage img = Shot("letterbox-wide.png");
  const Color bg = backend.Scene()->background;
  float half = Engine::kCanvasWidth * engine.CanvasScale() / 2;  // 168.75 px
  struct Case {
    float x;
    bool inside;
  } cases[] = {{800, true}, {800 - half + 12, true}, {800 + half - 12, true},
               {800 - half - 6, false}, {800 + half + 6, false}, {20, false}, {1580, false}};
  for (const Case& c : cases) {
    auto p = img.At(static_cast<int>(c.x), 300);
    if (c.inside) EXPECT_TRUE(Near(p, green, 6)) << "x " << c.x;
    else EXPECT_TRUE(Near(p, bg, 0)) << "x " << c.x;
  }
  // The full canvas height fills the window exactly.
  EXPECT_TRUE(Near(img.At(800, 1), green, 6));
  EXPECT_TRUE(Near(img.At(800, 598), green, 6));
}

TEST_F(SceneRendererTest, RotationTurnsTheFace) {
  ASSERT_TRUE(OpenHeadless(400, 400));
  const Color white = Color::Rgb(255, 255, 255);
  SceneObject* arrow = UiSprite("arrow", {0, 0}, 800, 800, white);  // 800 canvas px = 166 screen px
  struct Case {
    float rotation;
    Vec3 tip;   // where the arrow head is (canvas px)
    Vec3 side;  // beside the head, where nothing is
  } cases[] = {{0, {0, 300}, {300, 0}}, {-90, {300, 0}, {0, 300}}, {90, {-300, 0}, {0, 300}}, {180, {0, -300}, {300, 0}}};
  for (const Case& c : cases) {
    arrow->localRotation = c.rotation;
    RgbImage img = Shot("arrow.png");
    EXPECT_TRUE(Near(At(img, engine.CanvasToScreen(c.tip)), white, 10)) << c.rotation;
    EXPECT_TRUE(Near(At(img, engine.CanvasToScreen(c.side)), backend.Scene()->background, 0)) << c.rotation;
  }
}

// Faces of one picture, each held at its own angle (the arrows around the empty cell), are each
// turned once and then copied; a face turning on every frame keeps nothing turned.
TEST_F(SceneRendererTest, EachHeldAngleIsTurnedOnce) {
  ASSERT_TRUE(OpenHeadless(400, 400));
  SceneRenderer& r = *backend.Scene();
  const Color gold = Color::Rgb(240, 190, 60);
  const float angles[] = {90, 30, -30, -150};
  std::vector<SceneObject*> arrows;
  for (int i = 0; i < 4; ++i) {
    arrows.push_back(UiSprite("arrow", {-300.0f + 200 * i, 0}, 150, 150, gold));
    arrows.back()->localRotation = angles[i];
  }
  for (int i = 0; i < 4; ++i) r.Draw(engine);  // the texture is made, then each angle is seen twice
  size_t bytes = r.FaceBytes();
  uint64_t turned = r.TurnedCopies();
  RgbImage kept = Shot("arrows-turned.png");
  EXPECT_EQ(r.TurnedCopies(), turned + 4) << "every arrow is copied from its own turned picture";
  EXPECT_EQ(r.FaceBytes(), bytes) << "and nothing new is kept";
  for (SceneObject* a : arrows) {
    Vec3 at = engine.CanvasToScreen(a->Position());
    EXPECT_FALSE(Near(At(kept, at), backend.Scene()->background, 0)) << "an arrow is drawn at " << a->localRotation;
  }
  // See-through, they are turned with their alpha and look as the faded face does.
  RgbImage opaque = kept;
  for (SceneObject* a : arrows) a->sprite->color.a = 0.6f;
  for (int i = 0; i < 2; ++i) r.Draw(engine);
  turned = r.TurnedCopies();
  RgbImage faded = Shot("arrows-faded.png");
  EXPECT_EQ(r.TurnedCopies(), turned + 4) << "a faded arrow too is copied from a turned picture";
  const Color bg = backend.Scene()->background;
  for (SceneObject* a : arrows) {
    Vec3 at = engine.CanvasToScreen(a->Position());
    RgbImage::Px full = At(opaque, at), seen = At(faded, at);
    int expect = static_cast<int>(std::lround(0.6 * full.r + 0.4 * bg.r * 255));
    EXPECT_NEAR(seen.r, expect, 4) << "faded to 0.6 over the background at " << a->localRotation;
  }
  for (SceneObject* a : arrows) a->SetActive(false);
  arrows[0]->sprite->color.a = 1;
  arrows[0]->SetActive(true);
  turned = r.TurnedCopies();
  for (int i = 0; i < 20; ++i) {
    arrows[0]->localRotation = 3.0f * i;
    r.Draw(engine);
  }
  EXPECT_EQ(r.TurnedCopies(), turned) << "a new angle every frame is turned afresh each time";
  EXPECT_LE(r.FaceBytes(), bytes) << "and kept no copies";
}

// Many particles of one look, size and angle in one draw are turned afresh, not made into a
// kept turned copy by the second of them and dropped by the next look; a later draw keeps one.
TEST_F(SceneRendererTest, ParticlesOfOneLookAreTurnedOnceSeenInAnEarlierDraw) {
  ASSERT_TRUE(OpenHeadless(540, 960));
  SceneRenderer& r = *backend.Scene();
  SceneObject* e = engine.Create("Emitter");
  e->particles = ParticleEmitter{};
  e->particles->kind = "confetti";
  for (int i = 0; i < 8; ++i) {
    Particle p;
    p.position = {-1.5f + 0.4f * i, 0, 0};
    p.size = 0.5f;
    p.rotation = 30;
    p.life = 0.5f;
    p.color = Color::Rgb(255, 200, 0);
    e->particles->particles.push_back(p);
  }
  const uint64_t turned = r.TurnedCopies();
  r.Draw(engine);  // the look's picture is made, and its turned copy first asked for
  EXPECT_EQ(r.TurnedCopies(), turned) << "within the draw of its first sighting, nothing is copied turned";
  const size_t bytes = r.FaceBytes();
  r.Draw(engine);
  EXPECT_EQ(r.TurnedCopies(), turned + 8) << "a draw later the turned copy is kept and copied";
  EXPECT_GT(r.FaceBytes(), bytes);
}

// A scroll view shows the top of its content at position 1, the bottom at 0 (the engine places
// the content each frame), and never draws its content outside its own rectangle.
TEST_F(SceneRendererTest, ScrollViewClipsAndOffsetsItsContent) {
  ASSERT_TRUE(OpenHeadless(540, 960));
  const Color red = Color::Rgb(220, 40, 40), blue = Color::Rgb(40, 60, 220);
  SceneObject* view = engine.CreateUi("Scroll");
  view->rect->width = 400;
  view->rect->height = 400;
  view->scroll = ScrollView{1200, 1};
  SceneObject* content = engine.CreateUi("Content", view);
  content->rect->width = 400;
  content->rect->height = 1200;
  UiSprite("block", {0, 300}, 400, 600, red, content);
  UiSprite("block", {0, -300}, 400, 600, blue, content);
  const Color bg = backend.Scene()->background;
  struct Case {
    float position;
    Color inView;
  } cases[] = {{1, red}, {0, blue}};
  for (const Case& c : cases) {
    view->scroll->verticalNormalizedPosition = c.position;
    engine.StepHeadless();
    RgbImage img = Shot("scroll.png");
    EXPECT_TRUE(Near(At(img, engine.CanvasToScreen({0, 0})), c.inView, 6)) << c.position;
    // Above and below the view the content is cut off.
    EXPECT_TRUE(Near(At(img, engine.CanvasToScreen({0, 240})), bg, 0)) << c.position;
    EXPECT_TRUE(Near(At(img, engine.CanvasToScreen({0, -240})), bg, 0)) << c.position;
  }
}

TEST_F(SceneRendererTest, ButtonLooksPressedAndDisabled) {
  ASSERT_TRUE(OpenHeadless(540, 960));
  const Color orange = Color::Rgb(250, 160, 40);
  SceneObject* b = UiSprite("button", {0, 0}, 500, 160, orange);
  b->button = Button{};
  auto face = [&](const char* name) {
    RgbImage img = Shot(name);
    return At(img, engine.CanvasToScreen({-150, -30}));
  };
  RgbImage::Px normal = face("button-normal.png");
  b->button->pressed = true;
  RgbImage::Px pressed = face("button-pressed.png");
  b->button->pressed = false;
  b->button->interactable = false;
  RgbImage::Px disabled = face("button-disabled.png");
  EXPECT_LT(pressed.r + pressed.g + pressed.b, normal.r + normal.g + normal.b) << "pressed is darker";
  auto spread = [](RgbImage::Px p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}); };
  EXPECT_LT(spread(disabled), spread(normal) / 2) << "disabled is greyed";
}

TEST_F(SceneRendererTest, TextsRenderOnlyWhenTheyChange) {
  ASSERT_TRUE(OpenHeadless(540, 960));
  SceneRenderer& r = *backend.Scene();
  ASSERT_TRUE(r.FontsAvailable());
  SceneObject* t = UiText("Moves 3", {0, 0}, 60, Color::Rgb(255, 255, 255));
  r.Draw(engine);
  uint64_t first = r.TextRenders();
  EXPECT_GE(first, 1u);
  r.Draw(engine);
  EXPECT_EQ(r.TextRenders(), first) << "unchanged text is drawn from the cache";
  t->text->color.a = 0.4f;  // a fade changes only the opacity
  r.Draw(engine);
  EXPECT_EQ(r.TextRenders(), first);
  t->text->text = "Moves 4";
  r.Draw(engine);
  EXPECT_EQ(r.TextRenders(), first + 1);
  t->text->color = Color::Rgb(10, 200, 10);
  r.Draw(engine);
  EXPECT_EQ(r.TextRenders(), first + 2);
  r.Draw(engine);
  EXPECT_EQ(r.TextRenders(), first + 2);
}

TEST_F(SceneRendererTest, BoardFacesAreDrawnOnceAndCopiedAlike) {
  ASSERT_TRUE(OpenHeadless(540, 960));
  SceneRenderer& r = *backend.Scene();
  engine.camera.position = {0, 0, -10};
  engine.camera.orthographicSize = 5;
  struct Case {
    const char* face;
    Color color;
  } cases[] = {{"hex", kTile}, {"hexHome", kTile}, {"stone", kTile}, {"cell", kCell}};
  std::vector<SceneObject*> shown;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    for (SceneObject* o : shown) o->SetActive(false);
    SceneObject* first = WorldSprite(c.face, {-1.25f, 0.25f, 0}, c.color);  // on whole pixels
    shown.push_back(first);
    RgbImage alone = Shot("face-alone.png");  // a face seen once is drawn from its shapes
    uint64_t made = r.FaceRenders();
    shown.push_back(WorldSprite(c.face, {1.25f, -1.75f, 0}, c.color));
    RgbImage copied = Shot("face-copied.png");
    EXPECT_EQ(r.FaceRenders(), made + 1) << "the second sighting makes the texture";
    r.Draw(engine);
    EXPECT_EQ(r.FaceRenders(), made + 1) << "and later frames copy it";
    // A face centred on a whole pixel is copied to the same place, with the same colours, edges and shadow.
    Vec3 at = engine.WorldToScreen(first->Position());
    long diff = 0, n = 0;
    for (int y = static_cast<int>(at.y) - 60; y < static_cast<int>(at.y) + 60; ++y)
      for (int x = static_cast<int>(at.x) - 55; x < static_cast<int>(at.x) + 55; ++x) {
        auto a = alone.At(x, y), b = copied.At(x, y);
        diff += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        ++n;
      }
    EXPECT_LT(static_cast<double>(diff) / n, 3.0);
    EXPECT_LE(Dist(At(copied, at), c.color), Dist(At(alone, at), c.color) + 6) << "the centre keeps its colour";
  }
}

// Cells with their labels, kept as one picture while they hold still, look exactly as drawn.
TEST_F(SceneRendererTest, TheStillBackLayerIsCopiedPixelForPixel) {
  ASSERT_TRUE(OpenHeadless(540, 960));
  SceneRenderer& r = *backend.Scene();
  engine.camera.position = {0, 0, -10};
  engine.camera.orthographicSize = 5;
  std::vector<SceneObject*> cells;
  for (int i = 0; i < 20; ++i) {
    Vec3 at{-2.0f + (i % 5), -2.0f + (i / 5) * 0.86f, 2};
    cells.push_back(WorldSprite("cell", at, kCell));
    SceneObject* label = engine.Create("Label");
    label->localPosition = {at.x, at.y, 1.99f};
    label->text = TextElement{std::to_string(i), 30, Color::Rgb(200, 200, 200), 0, true};
  }
  WorldSprite("hex", {0, 0, 0}, kTile);  // in front: never part of the picture
  r.Draw(engine);
  EXPECT_EQ(r.LayerRenders(), 0u) << "first seen: drawn one by one";
  r.Draw(engine);
  EXPECT_EQ(r.LayerRenders(), 1u) << "held still: kept";
  r.Draw(engine);
  EXPECT_EQ(r.LayerRenders(), 1u) << "and copied after";
  // A moved cell shows at once, drawn one by one until the layer holds still again; the
  // picture then made looks exactly like that.
  Vec3 was = engine.WorldToScreen(cells[0]->Position());
  cells[0]->localPosition.x -= 0.5f;
  RgbImage drawn = Shot("layer-drawn.png");
  EXPECT_EQ(r.LayerRenders(), 1u);
  EXPECT_GT(Dist(At(drawn, was), kCell), 40) << "the cell has left its old place";
  EXPECT_LE(Dist(At(drawn, engine.WorldToScreen(cells[0]->Position())), kCell), 24);
  RgbImage copied = Shot("layer-copied.png");
  EXPECT_EQ(r.LayerRenders(), 2u);
  EXPECT_EQ(WorstDifference(drawn, copied), 0);
}

// The layer's picture is a screenful of pixels: once no draw has wanted it for a while (the world
// became too small for a layer), it goes, and it is made again, alike, when a layer is wanted.
TEST_F(SceneRendererTest, ABackLayerNoLongerWantedIsLetGo) {
  ASSERT_TRUE(OpenHeadless(270, 480));
  SceneRenderer& r = *backend.Scene();
  engine.camera.position = {0, 0, -10};
  engine.camera.orthographicSize = 5;
  std::vector<SceneObject*> cells;
  for (int i = 0; i < 20; ++i)
    cells.push_back(WorldSprite("cell", {-2.0f + (i % 5), -2.0f + (i / 5) * 0.86f, 2}, kCell));
  r.Draw(engine);
  RgbImage before = Shot("layer-before.png");
  ASSERT_EQ(r.LayerRenders(), 1u);
  ASSERT_TRUE(r.LayerKept());
  for (int i = 0; i < 10; ++i) cells[i]->SetActive(false);
  for (int n = 0; n < BackLayer::kIdleDraws; ++n) r.Draw(engine);
  EXPECT_TRUE(r.LayerKept()) << "a while unwanted: still kept";
  r.Draw(engine);
  EXPECT_FALSE(r.LayerKept()) << "longer: let go";
  for (int i = 0; i < 10; ++i) cells[i]->SetActive(true);
  r.Draw(engine);
  RgbImage after = Shot("layer-after.png");
  EXPECT_EQ(r.LayerRenders(), 2u) << "made again once the world held still";
  EXPECT_TRUE(r.LayerKept());
  ASSERT_EQ(after.width, before.width);
  ASSERT_EQ(after.height, before.height);
  EXPECT_EQ(WorstDifference(before, after), 0);
}

TEST_F(SceneRendererTest, ColourMarkupColoursItsSpan) {
  ASSERT_TRUE(OpenHeadless(540, 960));
  UiText("<color=#ff2020>RED</color> BLUE", {0, 0}, 120, Color::Rgb(30, 60, 255));
  RgbImage img = Shot("markup.png");
  int redLeft = 0, blueRight = 0, tags = 0;
  Vec3 c = engine.CanvasToScreen({0, 0});
  for (int y = static_cast<int>(c.y) - 30; y < c.y + 30; ++y)
    for (int x = 0; x < img.width; ++x) {
      auto p = img.At(x, y);
      if (Near(p, Color::Rgb(255, 32, 32), 40)) (x < c.x ? redLeft : tags)++;
      if (Near(p, Color::Rgb(30, 60, 255), 40) && x > c.x) blueRight++;
    }
  EXPECT_GT(redLeft, 50);
  EXPECT_GT(blueRight, 50);
  EXPECT_EQ(tags, 0) << "red appears only in its span";
  // A broken tag is shown as written instead of swallowing the text.
  SceneRenderer& r = *backend.Scene();
  uint64_t before = r.TextRenders();
  engine.Canvas()->Child(0)->text->text = "<color=#zz>x";
  r.Draw(engine);
  EXPECT_EQ(r.TextRenders(), before + 1) << "one run: the tag is literal text";
}

TEST_F(SceneRendererTest, ParticlesAndEveryFaceDraw) {
  ASSERT_TRUE(OpenHeadless(540, 960));
  const char* faces[] = {"hex", "hexHome", "hexGlow", "stone", "stoneBroken", "cell", "panel", "button",
                         "circle", "coin", "hand", "arrow", "lock", "star", "bulb", "hammer",
                         "portal", "gear", "sound", "soundOff", "back", "pause", "ring", "giftBox", "giftOpen",
                         "tick", "calendar", "mystery"};
  const Color bg = backend.Scene()->background;
  for (const char* name : faces) {
    SceneObject* o = UiSprite(name, {0, 0}, 300, 300, Color::Rgb(240, 220, 120));
    RgbImage img = Shot("face.png");
    int drawn = 0;
    for (int y = 380; y < 580; y += 4)
      for (int x = 170; x < 370; x += 4)
        if (!Near(img.At(x, y), bg, 0)) ++drawn;
    EXPECT_GT(drawn, 40) << name;
    engine.Destroy(o);
    engine.Step(0);
  }
  const char* kinds[] = {"splash", "smoke", "confetti", "stars"};
  for (const char* kind : kinds) {
    SceneObject* e = engine.Create("Emitter");
    e->particles = ParticleEmitter{};
    e->particles->kind = kind;
    e->particles->size = 0.4f;
    e->particles->palette = {Color::Rgb(255, 255, 0)};
    engine.Emit(e, 30);
    RgbImage img = Shot("particles.png");
    int drawn = 0;
    for (int y = 330; y < 630; y += 3)
      for (int x = 120; x < 420; x += 3)
        if (!Near(img.At(x, y), bg, 0)) ++drawn;
    EXPECT_GT(drawn, 10) << kind;
    engine.Destroy(e);
    engine.Step(0);
  }
}

TEST_F(SceneRendererTest, SignatureFollowsWhatIsDrawn) {
  SceneObject* o = WorldSprite("hex", {0, 0, 0}, kTile);
  uint64_t a = SceneRenderer::Signature(engine);
  EXPECT_EQ(SceneRenderer::Signature(engine), a);
  o->localPosition.x = 0.25f;
  uint64_t b = SceneRenderer::Signature(engine);
  EXPECT_NE(b, a);
  o->sprite->color.a = 0.5f;
  uint64_t c = SceneRenderer::Signature(engine);
  EXPECT_NE(c, b);
  o->SetActive(false);
  EXPECT_NE(SceneRenderer::Signature(engine), c);
  engine.camera.orthographicSize = 6;
  uint64_t d = SceneRenderer::Signature(engine);
  SceneObject* t = engine.CreateUi("T");
  t->text = TextElement{"1"};
  uint64_t e = SceneRenderer::Signature(engine);
  EXPECT_NE(e, d);
  t->text->text = "2";
  EXPECT_NE(SceneRenderer::Signature(engine), e);
}

}  // namespace
