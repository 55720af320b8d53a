// Pictures by name: the renderer draws what the table holds, with the table's flags, and the
// game registers a picture for every sprite its scenes show.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/sdl/BoundedCache.h"
#include "platform/DataFolder.h"
#include "platform/Drawings.h"
#include "platform/PreferenceStore.h"
#include "platform/StoreTestSupport.h"
#include "scene/Scenes.h"
#include "services/NetworkClients.h"

using sdltest::At;
using sdltest::Near;

namespace {

// What a probe picture was given on its last draw, and how often it was drawn.
struct Probe {
  int calls = 0;
  Rgba tint;
  bool pressed = false, disabled = false;
  // Grows by one entry a call, and only the particle test fills it; the fields above hold the last
  // draw alone.
  std::vector<float> ts;
};

// Fills the whole box edge to edge with its own colour and ignores the tint, so a pixel read back
// tells which registration was drawn, whatever colour the sprite has.
Drawing Fill(Rgba color, float worldSize = 1.0f, bool cacheable = false) {
  Drawing d;
  d.draw = [color](Painter& p, const PaintBox& f, Rgba) {
    p.Polygon(f.Map({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}), color);
  };
  d.worldSize = worldSize;
  d.cacheable = cacheable;
  return d;
}

// The stored lambda shares ownership of the probe, so the table can keep the picture after the
// test's own pointer is gone.
Drawing Probing(std::shared_ptr<Probe> probe, bool drawsPressed = false) {
  Drawing d;
  d.draw = [probe](Painter& p, const PaintBox& f, Rgba tint) {
    ++probe->calls;
    probe->tint = tint;
    probe->pressed = f.pressed;
    probe->disabled = f.disabled;
    p.Circle(f, {0, 0}, 0.4f, 0.4f, 24, tint);
  };
  d.drawsPressed = drawsPressed;
  return d;
}

class DrawingsTest : public sdltest::SdlFixture {
 protected:
  // A failed open ends the test here, before its body runs. Half the view's height is 5 units, so
  // 960 pixels show 10 units, or 96 pixels a unit; the world tests below measure by that.
  void SetUp() override {
    ASSERT_TRUE(OpenHeadless(540, 960));
    engine.camera.position = {0, 0, -10};
    engine.camera.orthographicSize = 5;
  }
  SceneRenderer& R() { return *backend.Scene(); }
};

TEST_F(DrawingsTest, ANewPictureIsDrawnByItsNameAndARegistrationReplacesIt) {
  const Color bg = R().background;
  const Vec3 centre = engine.CanvasToScreen({0, 0});
  UiSprite("testSquare", {0, 0}, 300, 300, Color::Rgb(255, 255, 255));
  // The sprite was made before this and is not touched again, so seeing blue and then red shows
  // that the name is looked up at each draw, not when the sprite is made.
  Drawings::Register("testSquare", Fill({0, 0, 1, 1}));
  EXPECT_TRUE(Near(At(Shot("new-picture.png"), centre), Color::Rgb(0, 0, 255), 6));
  Drawings::Register("testSquare", Fill({1, 0, 0, 1}));
  EXPECT_TRUE(Near(At(Shot("new-picture.png"), centre), Color::Rgb(255, 0, 0), 6));
  // A name nothing registered still shows (a plain box in its colour), so a typo is seen.
  UiSprite("testNoSuchPicture", {0, 300}, 200, 200, Color::Rgb(0, 255, 0));
  RgbImage img = Shot("unknown-picture.png");
  // This box spans 200 to 400 up the canvas, clear of the first square, which ends at 150.
  EXPECT_TRUE(Near(At(img, engine.CanvasToScreen({0, 300})), Color::Rgb(0, 255, 0), 6));
  // Without this, a background already close to green would let a box that was never drawn pass
  // the check above.
  EXPECT_FALSE(Near(At(img, engine.CanvasToScreen({0, 300})), bg, 6));
}

TEST_F(DrawingsTest, TheWorldSizeFlagShrinksABoardFace) {
  Drawings::Register("testFull", Fill({1, 1, 1, 1}, 1.0f));
  // The half face reaches 24 pixels from its centre and the full one 48. The points read at 0.35
  // units are 33.6 pixels out, at least 9 from either edge, so a softened edge cannot decide the
  // result.
  Drawings::Register("testHalf", Fill({1, 1, 1, 1}, 0.5f));
  WorldSprite("testFull", {-1, 0, 0}, Color{});
  WorldSprite("testHalf", {1, 0, 0}, Color{});
  RgbImage img = Shot("world-size.png");
  const Color white = Color::Rgb(255, 255, 255);
  // 96 pixels a unit: 0.35 units out lies inside the full face and outside the half one.
  EXPECT_TRUE(Near(At(img, engine.WorldToScreen({-1 + 0.35f, 0, 0})), white, 6));
  // Shows that the half face was drawn at all; the background check after it would also pass for a
  // missing face.
  EXPECT_TRUE(Near(At(img, engine.WorldToScreen({1, 0, 0})), white, 6));
  EXPECT_TRUE(Near(At(img, engine.WorldToScreen({1 + 0.35f, 0, 0})), R().background, 6));
}

TEST_F(DrawingsTest, AHeldButtonDarkensItsPictureUnlessThePictureDrawsItsOwnPress) {
  struct Case {
    const char* name;
    bool drawsPressed, pressed, interactable;
    // Not read for the greyed case, which compares two channels instead.
    float scale;  // of the red channel the picture is given
    bool greyed;
  } cases[] = {
      {"testPlain", false, false, true, 1.0f, false},
      {"testPlain", false, true, true, 0.85f, false},
      {"testOwnPress", true, true, true, 1.0f, false},
      {"testPlain", false, false, false, 0, true},
  };
  const Color orange = Color::Rgb(250, 160, 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.pressed ? " pressed" : "") + (c.interactable ? "" : " disabled"));
    // A new probe for each case, registered over the last one under the same name, so the count of
    // 1 below belongs to this case alone.
    auto probe = std::make_shared<Probe>();
    Drawings::Register(c.name, Probing(probe, c.drawsPressed));
    SceneObject* b = UiSprite(c.name, {0, 0}, 300, 120, orange);
    b->button = Button{};
    b->button->pressed = c.pressed;
    b->button->interactable = c.interactable;
    R().Draw(engine);
    ASSERT_EQ(probe->calls, 1);
    // The box tells the picture about the press in each case, also when the renderer has already
    // darkened the tint for it.
    EXPECT_EQ(probe->pressed, c.pressed);
    EXPECT_EQ(probe->disabled, !c.interactable);
    if (c.greyed) {
      // Greyness is the gap between red and blue. Orange has (250 - 40) / 255, about 0.82, so a
      // disabled button's tint must have less than 0.41.
      EXPECT_LT(std::fabs(probe->tint.r - probe->tint.b), std::fabs(orange.r - orange.b) / 2);
    } else {
      // A held plain picture gets 250 / 255 * 0.85, about 0.83, while one that draws its own press
      // gets the full 0.98.
      EXPECT_FLOAT_EQ(probe->tint.r, orange.r * c.scale);
    }
    // The button must be gone before the next case: two sprites named testPlain would both draw
    // the new probe, and the count would be 2.
    engine.Destroy(b);
    engine.Step(0);
  }
}

TEST_F(DrawingsTest, OnlyCacheablePicturesAreKeptAsTexturesAndATextKeepsOneOut) {
  auto withText = std::make_shared<Probe>();
  Drawing texted;
  // Asks to be kept; the text drawn below has to overrule it, which the expected count of 0
  // checks.
  texted.cacheable = true;
  texted.draw = [withText](Painter& p, const PaintBox& f, Rgba) {
    ++withText->calls;
    p.Text("8", f.U(0, 0), f.h * 0.8f, {1, 1, 1, 1}, true);
    // Shapes after the text too: a face made of them alone would lose the text.
    p.Polygon(f.Map({{0.4f, 0.4f}, {0.5f, 0.4f}, {0.5f, 0.5f}, {0.4f, 0.5f}}), {0.1f, 0.1f, 0.4f, 1});
  };
  Drawings::Register("testTexted", texted);
  Drawings::Register("testCached", Fill({1, 1, 0, 1}, 1.0f, true));
  Drawings::Register("testUncached", Fill({0, 1, 1, 1}, 1.0f, false));
  struct Case {
    const char* name;
    uint64_t made;
  } cases[] = {{"testCached", 1}, {"testUncached", 0}, {"testTexted", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* o = WorldSprite(c.name, {0, 0, 0}, Color{});
    // The counter runs on across cases, so each one compares with its own starting value.
    uint64_t before = R().FaceRenders();
    // Several draws, to tell a texture made once and then copied from one made again at each draw.
    for (int i = 0; i < 4; ++i) R().Draw(engine);
    EXPECT_EQ(R().FaceRenders(), before + c.made);
    engine.Destroy(o);
    engine.Step(0);
  }
  EXPECT_GE(withText->calls, 4) << "drawn afresh every frame";
  // And the text did reach the screen.
  WorldSprite("testTexted", {0, 0, 0}, Color{});
  RgbImage img = Shot("texted-face.png");
  Vec3 c = engine.WorldToScreen({0, 0, 0});
  int white = 0;
  // Reads 31 by 31 points within 30 pixels of the centre. The face reaches 48 pixels and its
  // corner patch starts about 38 out, so white found here can only come from the text.
  for (int y = -30; y <= 30; y += 2)
    for (int x = -30; x <= 30; x += 2)
      if (Near(img.At(static_cast<int>(c.x) + x, static_cast<int>(c.y) + y), Color::Rgb(255, 255, 255), 30)) ++white;
  EXPECT_GT(white, 10);
}

TEST_F(DrawingsTest, AnImageDrawsAnotherPictureAndAPictureDrawingItselfStops) {
  auto inner = std::make_shared<Probe>();
  auto loop = std::make_shared<Probe>();
  Drawings::Register("testInner", Probing(inner));
  Drawing outer;
  outer.draw = [](Painter& p, const PaintBox& f, Rgba tint) {
    // The box comes in as const, so the smaller one is a copy; it keeps the centre and every other
    // setting.
    PaintBox half = f;
    half.w *= 0.5f;
    half.h *= 0.5f;
    p.Image("testInner", half, tint.Scaled(0.5f));
  };
  Drawings::Register("testOuter", outer);
  Drawing self;
  self.draw = [loop](Painter& p, const PaintBox& f, Rgba tint) {
    ++loop->calls;
    // Nothing here ends the recursion; only the painter's limit on nested pictures does. The count
    // goes up before this call, so the deepest copy drawn is counted too.
    p.Image("testSelf", f, tint);
  };
  Drawings::Register("testSelf", self);
  UiSprite("testOuter", {0, 0}, 200, 200, Color::Rgb(200, 100, 50));
  UiSprite("testSelf", {0, 300}, 200, 200, Color::Rgb(200, 100, 50));
  R().Draw(engine);
  EXPECT_EQ(inner->calls, 1);
  // The sprite's red, 200 / 255, halved once by the outer picture: about 0.39.
  EXPECT_FLOAT_EQ(inner->tint.r, 200 / 255.0f * 0.5f);
  EXPECT_EQ(loop->calls, 9) << "the picture and eight nested copies, then no deeper";
}

TEST_F(DrawingsTest, AParticleKindDrawsInItsRegisteredLook) {
  auto probe = std::make_shared<Probe>();
  Drawings::RegisterParticle("testKind", {[probe](Painter& p, const PaintBox& f, Rgba col, float t) {
                                ++probe->calls;
                                probe->ts.push_back(t);
                                p.Circle(f, {0, 0}, 0.5f, 0.5f, 12, col);
                              }});
  SceneObject* e = engine.Create("Emitter");
  e->particles = ParticleEmitter{};
  e->particles->kind = "testKind";
  e->particles->size = 0.4f;
  engine.Emit(e, 5);
  // Starts the count afresh, so that what follows measures only the stepped frame.
  probe->calls = 0;
  probe->ts.clear();
  engine.Step(kTicksPerSecond / 10);  // and the frame is drawn
  // Each stage of life and colour is drawn once into a picture, then copied for every particle.
  EXPECT_GE(probe->calls, 1);
  EXPECT_LE(probe->calls, 5);
  int drawn = probe->calls;
  // No time passes before this draw, so the particles are at the same stages and need no new
  // pictures.
  R().Draw(engine);
  EXPECT_EQ(probe->calls, drawn) << "the same particles again are copies";
  // Cannot pass on an empty list: at least one call was seen above, and each call adds one value.
  for (float t : probe->ts) {
    EXPECT_GE(t, 0.0f);
    EXPECT_LE(t, 1.0f);
  }
}

// The game's side: what it registers, and that the scenes show nothing unregistered.
struct Flags {
  const char* name;
  bool cacheable;
  float worldSize;
  bool drawsPressed;
};

TEST(GameArtTest, RegistersEveryPictureWithTheFlagsOfItsKind) {
  GameArt::Register();
  const float tile = 1.0f - 0.06f;
  // Rows follow the field order of Flags. Only "button" draws its own press and only "none" is not
  // cacheable. The loop checks the names listed here, so a new picture needs a row to be covered.
  const Flags expected[] = {
      {"hex", true, tile, false},       {"hexHome", true, tile, false}, {"hexGlow", true, tile, false},
      {"stone", true, tile, false},     {"stoneBroken", true, tile, false}, {"cell", true, 1, false},
      {"highlight", true, 1, false},   {"panel", true, 1, false},     {"button", true, 1, true},
      {"circle", true, 1, false},      {"coin", true, 1, false},      {"hand", true, 1, false},
      {"arrow", true, 1, false},       {"lock", true, 1, false},      {"star", true, 1, false},
      {"bulb", true, 1, false},        {"hammer", true, 1, false},    {"portal", true, 1, false},
      {"gear", true, 1, false},        {"sound", true, 1, false},     {"soundOff", true, 1, false},
      {"back", true, 1, false},        {"pause", true, 1, false},     {"rect", true, 1, false},
      {"none", false, 1, false},        {"ring", true, 1, false},
  };
  for (const Flags& f : expected) {
    SCOPED_TRACE(f.name);
    const Drawing* d = Drawings::Find(f.name);
    // Stops the test at a missing name, since the checks below read through the pointer.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cacheable, f.cacheable);
    EXPECT_FLOAT_EQ(d->worldSize, f.worldSize);
    EXPECT_EQ(d->drawsPressed, f.drawsPressed);
  }
  for (const char* kind : {"smoke", "confetti", "stars"}) EXPECT_NE(Drawings::FindParticle(kind), nullptr) << kind;
}

// Walks the whole branch, through objects without a sprite too, and does not ask whether an object
// is active. The set keeps a name once however many objects use it.
void CollectSprites(const SceneObject* o, std::set<std::string>& names) {
  if (o->sprite) names.insert(o->sprite->sprite);
  for (const auto& c : o->Children()) CollectSprites(c.get(), names);
}

TEST(GameArtTest, EverySpriteTheScenesShowIsARegisteredPicture) {
  GameArt::Register();
  for (int scene : {0, 1}) {
    SCOPED_TRACE(scene);
    // Declared before the engine, so it is destroyed after it and the folder outlasts whatever
    // uses it.
    TempDir dir;
    Engine::Services s;
    s.store = std::make_unique<MemoryPreferenceStore>();
    s.folder = std::make_unique<DataFolder>(dir.Path());
    // The services are moved into the engine, so each scene builds its own set.
    Engine e(std::move(s));
    NetworkClients::Register(e);
    Scenes::Register(e);
    e.LoadScene(scene);
    // A few frames, so that objects a scene makes after loading are collected too.
    for (int i = 0; i < 3; ++i) e.StepHeadless();
    std::set<std::string> names;
    if (e.WorldRoot()) CollectSprites(e.WorldRoot(), names);
    if (e.Canvas()) CollectSprites(e.Canvas(), names);
    // Keeps the loop below from passing on an almost empty scene; scene 0 has no such minimum.
    if (scene == 1) {
      EXPECT_GT(names.size(), 5u);
    }
    for (const std::string& n : names) EXPECT_NE(Drawings::Find(n), nullptr) << '"' << n << '"';
  }
}

// Eviction, written once for every cache of drawn pictures.
struct Counted {
  int id = 0;
};
struct CountRelease {
  // Shared, so that any copy of this functor writes to the one list the test reads.
  std::shared_ptr<std::vector<int>> released = std::make_shared<std::vector<int>>();
  void operator()(Counted& c) const { released->push_back(c.id); }
};

TEST(BoundedCacheTest, ForgetsIdleEntriesAtASweepAndEverythingOldAtTheBound) {
  CountRelease rel;
  auto released = rel.released;
  {
    // The bound is 3 entries, the idle limit 10 draws, and a sweep falls on every fifth draw: 15
    // is one, 9 and 17 are not.
    BoundedCache<Counted, CountRelease> cache(3, 10, 5, rel);
    cache.Insert("a", {1}, 0);
    cache.Insert("b", {2}, 0);
    EXPECT_EQ(cache.Find("a", 8)->id, 1);  // a is used at draw 8
    EXPECT_EQ(cache.Find("zz", 8), nullptr);
    cache.Sweep(9);  // not a sweep draw, below the bound: nothing goes
    EXPECT_EQ(cache.Size(), 2u);
    // Entry a was last used at draw 8, only 7 draws ago, so it stays.
    cache.Sweep(15);  // b unused since 0: idle for more than 10
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(*released, std::vector<int>{2});
    // There is no c yet, so Touch makes the entry, and its value is set through the reference
    // returned.
    cache.Touch("c", 16).id = 3;
    cache.Insert("d", {4}, 17);
    cache.Insert("d", {5}, 17);  // a replaced value is released
    EXPECT_EQ(released->back(), 4);
    cache.Find("d", 17);
    // With a, c and d the cache holds 3. Only a and c were not used at draw 17, and dropping one
    // of them brings it to 2, which is enough.
    cache.Sweep(17);  // at the bound: what draw 17 did not use goes until it is below the bound
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(cache.Find("d", 18)->id, 5);
  }
  // The cache has been destroyed by now and has released what it still held. A multiset leaves the
  // order open but would show a value released twice, which a set would hide.
  std::multiset<int> all(released->begin(), released->end());
  EXPECT_EQ(all, (std::multiset<int>{1, 2, 3, 4, 5})) << "everything is released exactly once";
}

}  // namespace
