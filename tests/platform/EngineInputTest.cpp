// Input on the scene (taps, presses, drags, the back key), the camera's mapping, 2D queries
// and rigid bodies.
#include <cmath>
#include <functional>

#include "EngineTestSupport.h"
#include "StoreTestSupport.h"

namespace {

// Compares each component within a tolerance, because mapping between pixels and world units in
// floats does not give back exact values.
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// ---- input ----

// A screen of 540 x 960 pixels, a world collider under the canvas centre and, per case,
// something on the canvas above it.
struct TapCase {
  const char* name;
  // Called while the scene is being built. The click counter it receives is raised by the button
  // it may create, and the returned object is not used by the loop.
  std::function<SceneObject*(Engine&, int* clicks)> ui;  // may return null
  // What the tap should reach: world for the upper collider, button for the click. With both false
  // the canvas element swallows the tap.
  bool world, button;
};

// The button stays at the default position, under the tap. The lambda keeps the pointer, so the
// counter must outlive the engine, which is why tests declare it first.
SceneObject* CentreButton(Engine& e, int* clicks) {
  SceneObject* b = e.CreateUi("Button");
  b->rect->width = 200;
  b->rect->height = 100;
  b->button = ::Button{};
  b->button->onClick = [clicks] { ++*clicks; };
  return b;
}

TEST(EngineInput, ATapGoesToTheButtonAboveOrElseToTheTopmostCollider) {
  const TapCase cases[] = {
      {"nothing above", [](Engine&, int*) -> SceneObject* { return nullptr; }, true, false},
      {"a button above", [](Engine& e, int* n) { return CentreButton(e, n); }, false, true},
      {"a hidden button",
       [](Engine& e, int* n) {
         SceneObject* b = CentreButton(e, n);
         b->SetActive(false);
         return b;
       },
       true, false},
      {"a button inside a hidden panel",
       [](Engine& e, int* n) {
         SceneObject* panel = e.CreateUi("Panel");
         // The button's own flag stays set. It is out of play only because its parent is hidden,
         // and the tap must pass through to the world.
         panel->SetActive(false);
         SceneObject* b = CentreButton(e, n);
         b->SetParent(panel);
         return b;
       },
       true, false},
      {"a button that is not interactable",
       [](Engine& e, int* n) {
         SceneObject* b = CentreButton(e, n);
         // Unlike a hidden button, one that is merely not interactable still covers the world: it
         // gives no click, and the collider below gets nothing either.
         b->button->interactable = false;
         return b;
       },
       false, false},
      {"a blocking panel",
       [](Engine& e, int*) {
         SceneObject* p = e.CreateUi("Blocker");
         // This flag is what makes a plain panel stop taps. The panel of the next row differs in
         // lacking it, and lets the tap through.
         p->rect->raycastTarget = true;
         return p;
       },
       false, false},
      {"a panel that lets taps through", [](Engine& e, int*) { return e.CreateUi("Glass"); }, true, false},
      {"a button elsewhere",
       [](Engine& e, int* n) {
         SceneObject* b = CentreButton(e, n);
         // Moved by more than its own size of 200 by 100, the button no longer covers the centre.
         b->localPosition = {400, 800, 0};
         return b;
       },
       true, false},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Journal j;
    int clicks = 0;
    Engine e;
    Probe *low = nullptr, *high = nullptr;
    LoadTestScene(e, [&](Engine& eng) {
      // The first-created draws on top, so creation order cannot be what picks it.
      high = AddProbe(eng, "High", &j);
      low = AddProbe(eng, "Low", &j);
      low->logUpdate = high->logUpdate = false;
      for (Probe* p : {low, high}) {
        // The circles have radius 0.5 and centres at x 0 and 0.2, so the tap at x 0.1 lies inside
        // both and the sprite order has to decide.
        p->gameObject()->collider = Collider2D{0.5f, true};
        p->gameObject()->sprite = SpriteRenderer{};
      }
      low->gameObject()->sprite->order = 3;
      high->gameObject()->sprite->order = 7;
      high->gameObject()->localPosition = {0.2f, 0, 0};
      c.ui(eng, &clicks);
    });
    // Drops what the probes journalled while the scene was loading, so the checks see the tap
    // alone.
    j.Clear();
    e.QueueTapWorld({0.1f, 0, 0});
    e.StepHeadless();
    EXPECT_EQ(j.Has("PointerDown:High"), c.world);
    EXPECT_FALSE(j.Has("PointerDown:Low")) << "only the topmost collider gets the tap";
    EXPECT_EQ(clicks, c.button ? 1 : 0);
  }
}

TEST(EngineInput, ATapOutsideEveryColliderReachesNothing) {
  Journal j;
  Engine e;
  LoadTestScene(e, [&](Engine& eng) {
    Probe* p = AddProbe(eng, "Tile", &j);
    p->logUpdate = false;
    p->gameObject()->collider = Collider2D{0.5f, true};
  });
  j.Clear();
  // All three points miss the circle of radius 0.5: by 0.01 to the right, by 0.1 below and by far.
  // The tap at 0.49 afterwards shows that the collider was live all along.
  for (Vec3 w : {Vec3{0.51f, 0, 0}, Vec3{0, -0.6f, 0}, Vec3{3, 3, 0}}) e.QueueTapWorld(w);
  e.StepHeadless();
  EXPECT_TRUE(j.lines.empty());
  e.QueueTapWorld({0.49f, 0, 0});
  e.StepHeadless();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"PointerDown:Tile"}));
}

TEST(EngineInput, PressAndReleaseOnAButtonClicksItAndRemembersIt) {
  int clicks = 0;
  Engine e;
  SceneObject* b = nullptr;
  LoadTestScene(e, [&](Engine& eng) { b = CentreButton(eng, &clicks); });
  const Vec3 centre = e.CanvasToScreen({0, 0, 0});
  e.QueuePointerDown(centre);
  e.StepHeadless();
  EXPECT_TRUE(e.PointerHeld());
  // The press lasts across frames: after the step the button is marked as pressed, and the click
  // waits for the release.
  EXPECT_TRUE(b->button->pressed);
  EXPECT_EQ(clicks, 0) << "a click comes with the release";
  e.QueuePointerUp(centre);
  e.StepHeadless();
  EXPECT_FALSE(e.PointerHeld());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(e.LastPressed(), b);
  // Released away from the button: no click.
  e.QueuePointerDown(centre);
  // Both events are handled in one step, in the order queued. The press lands on the button, but
  // the release in a far corner cancels the click, so the count stays at 1.
  e.QueuePointerUp({5, 5, 0});
  e.StepHeadless();
  EXPECT_EQ(clicks, 1);
  // A queued press clicks a usable button, and nothing else.
  e.QueuePress(b);
  e.StepHeadless();
  EXPECT_EQ(clicks, 2);
  b->button->interactable = false;
  e.QueuePress(b);
  e.StepHeadless();
  EXPECT_EQ(clicks, 2);
}

TEST(EngineInput, ButtonsBoundToOperationsCallThemWithTheirArgument) {
  std::vector<int> got;
  LogCapture log;
  Engine e;
  // The operation is registered as taking one argument, so reading the first element is sound for
  // every call that gets through. The button without an argument is turned down before the call
  // and named in the log.
  e.Ops().Register("Levels.Pick", 1, [&](std::span<const int> a) { got.push_back(a[0]); });
  SceneObject* b = e.CreateUi("Level7");
  b->button = ::Button{};
  b->button->operation = "Levels.Pick";
  b->button->argument = 7;
  SceneObject* broken = e.CreateUi("Broken");
  broken->button = ::Button{};
  broken->button->operation = "Levels.Pick";  // no argument: a wiring fault, logged
  e.QueuePress(b);
  e.QueuePress(broken);
  e.StepHeadless();
  EXPECT_EQ(got, (std::vector<int>{7}));
  EXPECT_TRUE(log.Contains("Broken"));
}

// A greyed button runs its greyed operation, not its own, for a finger's press and release on
// it, a tap and a queued press; one released elsewhere, or greyed without one, does nothing.
TEST(EngineInput, AGreyedButtonOffersWhatItLacksOnlyWhenItSaysWhat) {
  struct Case {
    const char* name;
    const char* greyedOp;
    bool releaseOn;  // the finger lifts on the button (or away from it)
    // One entry for each gesture that ran something, out of three: press and release, tap, queued
    // press. Releasing elsewhere loses just the first, which leaves two.
    std::vector<std::string> ran;
  };
  const Case cases[] = {
      {"a greyed button that offers", "Shop.Offer", true, {"offer", "offer", "offer"}},
      {"released away from it", "Shop.Offer", false, {"offer", "offer"}},
      {"a greyed button with nothing to offer", "", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> ran;
    Engine e;
    e.SetScreenSize(540, 960);
    // No row expects "buy", so a greyed button that ran its own operation would show up in the
    // list.
    e.Ops().Register("Shop.Buy", 0, [&](std::span<const int>) { ran.push_back("buy"); });
    e.Ops().Register("Shop.Offer", 0, [&](std::span<const int>) { ran.push_back("offer"); });
    SceneObject* b = e.CreateUi("Buy");
    b->rect->width = 200;
    b->rect->height = 100;
    b->button = ::Button{};
    b->button->operation = "Shop.Buy";
    b->button->interactable = false;
    b->button->greyedOperation = c.greyedOp;
    // Half of 540 by 960 is the pixel (270, 480), where the button lies. The other point is near a
    // corner, well off the button.
    const Vec3 centre{270, 480, 0}, away{20, 20, 0};
    e.QueuePointerDown(centre);
    e.QueuePointerUp(c.releaseOn ? centre : away);
    // The tap is given in world units, so the pixel is converted first. That relies on the screen
    // size set above.
    e.QueueTapWorld(e.ScreenToWorld(centre));
    e.QueuePress(b);
    e.StepHeadless();
    EXPECT_EQ(ran, c.ran);
  }
}

TEST(EngineInput, DragGesturesOnAnInterfaceElement) {
  Journal j;
  Engine e;
  SceneObject* handle = nullptr;
  LoadTestScene(e, [&](Engine& eng) {
    handle = eng.CreateUi("Handle");
    // The handle has no button, so it must be a raycast target to receive the pointer at all.
    handle->rect->raycastTarget = true;
    handle->AddBehaviour<Probe>(&j, "Handle")->logUpdate = false;
  });
  j.Clear();
  const Vec3 c = e.CanvasToScreen({0, 0, 0});
  e.QueuePointerDown(c);
  e.QueuePointerMove(c + Vec3{0, 5, 0});  // within the slop: not a drag yet
  e.StepHeadless();
  EXPECT_TRUE(j.lines.empty());
  // This move passes the slop and begins the drag, and the next one is the first to count as a
  // drag. Two moves therefore journal one BeginDrag and one Drag.
  e.QueuePointerMove(c + Vec3{0, 30, 0});
  e.QueuePointerMove(c + Vec3{0, 40, 0});
  e.StepHeadless();
  EXPECT_EQ(e.PointerPosition(), (c + Vec3{0, 40, 0}));
  e.QueuePointerUp(c + Vec3{0, 40, 0});
  e.StepHeadless();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"BeginDrag:Handle", "Drag:Handle", "EndDrag:Handle"}));
}

// A button with drag operations: a drag runs begin once, then one drag a move, then end where it
// is released (even off the button, and after the button hid itself); it never clicks. A press
// without a drag still clicks.
TEST(EngineInput, ADragBegunOnAButtonRunsItsDragOperationsAndNotItsClick) {
  std::vector<std::string> got;
  Engine e;
  SceneObject* b = nullptr;
  LoadTestScene(e, [&](Engine& eng) {
    b = eng.CreateUi("Tool");
    b->button = ::Button{};
    b->button->operation = "Tool.Click";
    b->button->beginDragOperation = "Tool.Begin";
    b->button->dragOperation = "Tool.Drag";
    b->button->endDragOperation = "Tool.End";
  });
  // The name is captured by value because the loop variable changes, while the list is shared by
  // reference.
  for (const char* op : {"Tool.Click", "Tool.Drag", "Tool.End"})
    e.Ops().Register(op, 0, [&got, op](std::span<const int>) { got.push_back(op); });
  e.Ops().Register("Tool.Begin", 0, [&](std::span<const int>) {
    got.push_back("Tool.Begin");
    // Hiding the button at the start of its own drag shows that the drag stays with the button
    // that began it, and does not depend on finding it under the pointer again.
    b->SetActive(false);
  });
  const Vec3 c = e.CanvasToScreen({0, 0, 0});
  // Of the three moves the first starts the drag and the other two each run Tool.Drag. The release
  // far from the button still runs Tool.End and no click.
  e.QueuePointerDown(c);
  e.QueuePointerMove(c + Vec3{0, 30, 0});
  e.QueuePointerMove(c + Vec3{0, 60, 0});
  e.QueuePointerMove(c + Vec3{0, 400, 0});
  e.QueuePointerUp(c + Vec3{0, 400, 0});
  e.StepHeadless();
  EXPECT_EQ(got, (std::vector<std::string>{"Tool.Begin", "Tool.Drag", "Tool.Drag", "Tool.End"}));
  EXPECT_EQ(e.PointerPosition(), (c + Vec3{0, 400, 0}));
  got.clear();
  // The drag left the button hidden, and a hidden button would not receive the next press.
  b->SetActive(true);
  e.QueuePointerDown(c);
  e.QueuePointerMove(c + Vec3{0, 5, 0});  // within the slop
  e.QueuePointerUp(c + Vec3{0, 5, 0});
  e.StepHeadless();
  EXPECT_EQ(got, (std::vector<std::string>{"Tool.Click"}));
}

TEST(EngineInput, TheBackKeyIsSeenForOneFrame) {
  std::vector<bool> seen;
  Engine e;
  LoadTestScene(e, [&](Engine& eng) {
    Probe* p = AddProbe(eng, "Menu", nullptr);
    // Records the key once per update, so the list has one entry for each of the three steps:
    // before the key, with it, and after.
    p->onUpdate = [&] { seen.push_back(eng.BackPressed()); };
  });
  e.StepHeadless();
  e.QueueBack();
  e.StepHeadless();
  e.StepHeadless();
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST(EngineCamera, ScreenAndWorldMapBothWays) {
  Engine e;
  e.SetScreenSize(540, 960);
  e.camera.position = {1, 2, -10};
  // The size is half the height of the view, so the view is 8 units high and 960 pixels make 120
  // pixels a unit.
  e.camera.orthographicSize = 4;
  ExpectNear(e.ScreenToWorld({270, 480, 0}), {1, 2, 0});
  ExpectNear(e.ScreenToWorld({270, 0, 0}), {1, 6, 0});  // top edge: y up in the world
  // The right edge lies 4 * 540 / 960 = 2.25 units from the camera, at x 3.25, because the width
  // follows from the shape of the screen.
  ExpectNear(e.ScreenToWorld({540, 480, 0}), {1 + 4 * 540.0f / 960.0f, 2, 0});
  for (Vec3 w : {Vec3{0, 0, 0}, Vec3{-2.5f, 3.25f, 0}, Vec3{1.75f, -1, 0}}) ExpectNear(e.ScreenToWorld(e.WorldToScreen(w)), w);
  EXPECT_FLOAT_EQ(e.ViewHeight(), 8);
}

// ---- 2D queries ----

TEST(EngineQueries, OverlapCircleFindsTheNearestAndAllFindsEvery) {
  Engine e;
  auto collider = [&](const char* name, Vec3 at, float r) {
    SceneObject* o = e.Create(name);
    o->localPosition = at;
    o->collider = Collider2D{r, true};
    return o;
  };
  SceneObject* a = collider("A", {0, 0, 0}, 0.5f);
  SceneObject* b = collider("B", {1, 0, 0}, 0.5f);
  SceneObject* far = collider("Far", {3, 0, 0}, 0.5f);
  SceneObject* hidden = collider("Hidden", {0.2f, 0, 0}, 0.5f);
  // Hidden and Off both lie nearer to the first circle's centre than A does, at 0.2 and 0.3
  // against 0.4, so counting either would change the answer.
  hidden->SetActive(false);
  SceneObject* off = collider("Off", {0.1f, 0, 0}, 0.5f);
  off->collider->enabled = false;
  SceneObject* big = collider("Big", {0, 2, 0}, 0.5f);
  // Its top edge is therefore at y 2 + 1.5 = 3.5, which is why the point at 3.4 finds it and the
  // one at 3.6 does not.
  big->localScale = {3, 3, 1};  // radius 1.5 in the world

  struct Case {
    Vec3 centre;
    float radius;
    // The nearest centre wins, and on a tie the object created first: at x 0.5 both A and B are
    // 0.5 away and A is expected, and at x 2 B comes before Far.
    SceneObject* nearest;
    // Compared in order, so the sequence of the result matters as well as its members.
    std::vector<SceneObject*> all;
  };
  const Case cases[] = {
      {{0.4f, 0, 0}, 0.2f, a, {a, b}},
      {{0.6f, 0, 0}, 0.05f, b, {b}},
      {{0.5f, 0, 0}, 0.0f, a, {a, b}},  // touching counts
      {{2, 0, 0}, 0.4f, nullptr, {}},
      {{2, 0, 0}, 0.5f, b, {b, far}},
      {{0, 3.4f, 0}, 0.0f, big, {big}},
      {{0, 3.6f, 0}, 0.0f, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("circle at " + std::to_string(c.centre.x) + "," + std::to_string(c.centre.y) + " r " +
                 std::to_string(c.radius));
    EXPECT_EQ(e.OverlapCircle(c.centre, c.radius), c.nearest);
    EXPECT_EQ(e.OverlapCircleAll(c.centre, c.radius), c.all);
  }
  EXPECT_EQ(e.RaycastPoint({1.2f, 0.1f, 0}), b);
  // At x 1.6 the point is 0.6 from B and 1.4 from Far, outside both circles.
  EXPECT_EQ(e.RaycastPoint({1.6f, 0, 0}), nullptr);
}

TEST(EngineBodies, GravityAndAForceMoveABody) {
  Engine e;
  SceneObject* resting = e.Create("Resting");
  SceneObject* pushed = e.Create("Pushed");
  // Pushed has no body of its own yet, and the force gives it one, as the next check confirms.
  e.AddForce(pushed, {0, 500, 0});
  ASSERT_TRUE(pushed->body.has_value());
  pushed->body->velocity.x = 0;
  // The force is applied once while gravity keeps pulling, so the sign of the height depends on
  // when it is read: after 6 frames the body is still above its start, after 600 more it is far
  // below.
  Frames(e, 6);
  EXPECT_EQ(resting->Position(), (Vec3{0, 0, 0})) << "no body, no motion";
  EXPECT_GT(pushed->Position().y, 0) << "the push lifts it first";
  Frames(e, 600);
  EXPECT_LT(pushed->Position().y, -10) << "then gravity takes it down";
}

}  // namespace
