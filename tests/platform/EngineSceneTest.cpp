// The scene tree and scenes: parenting, activation hooks, finding by tag, load order, input, 2D queries.
#include <cmath>

#include "EngineTestSupport.h"
#include "StoreTestSupport.h"

namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// ---- parenting ----

TEST(EngineTree, SetParentKeepsTheWorldPlacement) {
  const struct {
    const char* name;
    Vec3 parentPos;
    float parentRot;
    Vec3 parentScale;
  } cases[] = {
      {"translated", {2, 3, 0}, 0, {1, 1, 1}},
      {"rotated", {0, 0, 0}, 30, {1, 1, 1}},
      {"scaled", {0, 0, 0}, 0, {2, 0.5f, 1}},
      {"all three", {-1.5f, 4, 0.5f}, -75, {1.5f, 1.5f, 1}},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    SceneObject* grand = e.Create("Grand");
    grand->localPosition = {0.5f, -0.5f, 0};
    grand->localRotation = 10;
    SceneObject* parent = e.Create("Parent", grand);
    parent->localPosition = c.parentPos;
    parent->localRotation = c.parentRot;
    parent->localScale = c.parentScale;
    SceneObject* obj = e.Create("Obj");
    obj->localPosition = {1.25f, -0.75f, 0};
    obj->localRotation = 20;
    obj->localScale = {0.8f, 0.8f, 1};
    const Vec3 world = obj->Position();
    obj->SetParent(parent);
    EXPECT_EQ(obj->Parent(), parent);
    EXPECT_EQ(parent->Child(parent->ChildCount() - 1), obj);
    ExpectNear(obj->Position(), world);
    EXPECT_NEAR(obj->Rotation(), 20, 1e-3);
    ExpectNear(obj->LossyScale(), {0.8f, 0.8f, 1});
    // And back to the top of the tree.
    obj->SetParent(e.WorldRoot());
    ExpectNear(obj->Position(), world);
    EXPECT_NEAR(obj->localRotation, 20, 1e-3);
  }
}

TEST(EngineTree, SetParentWithoutKeepingWorldKeepsTheLocalValues) {
  Engine e;
  SceneObject* parent = e.Create("Parent");
  parent->localPosition = {3, 0, 0};
  SceneObject* obj = e.Create("Obj");
  obj->localPosition = {1, 1, 0};
  obj->SetParent(parent, false);
  EXPECT_EQ(obj->localPosition, (Vec3{1, 1, 0}));
  EXPECT_EQ(obj->Position(), (Vec3{4, 1, 0}));
}

TEST(EngineTree, TopLevelPositionsAreExact) {
  // The board compares positions for exact equality; objects at the top of the tree (and
  // children of an untransformed container there) read back exactly what was set.
  Engine e;
  SceneObject* container = e.Create("Tiles");
  SceneObject* tile = e.Create("Tile");
  const Vec3 p{0.5f, 0.86f * 3, 0};
  tile->SetPosition(p);
  tile->SetParent(container);
  EXPECT_EQ(tile->Position(), p);
  EXPECT_EQ(tile->localPosition, p);
}

TEST(EngineTree, SetParentToNothingMovesToTheTopOfItsTree) {
  Engine e;
  SceneObject* parent = e.Create("Parent");
  parent->localPosition = {2, 0, 0};
  SceneObject* obj = e.Create("Obj", parent);
  obj->localPosition = {1, 0, 0};
  ObjRef ref = obj;
  obj->SetParent(nullptr);
  ASSERT_TRUE(ref) << "the object survives being unparented";
  EXPECT_EQ(obj->Parent(), e.WorldRoot());
  EXPECT_EQ(obj->Position(), (Vec3{3, 0, 0}));
  SceneObject* ui = e.CreateUi("Panel", e.CreateUi("Holder"));
  ObjRef uiRef = ui;
  ui->SetParent(nullptr);
  ASSERT_TRUE(uiRef);
  EXPECT_EQ(ui->Parent(), e.Canvas());
  EXPECT_TRUE(ui->IsUi());
}

TEST(EngineTree, SetParentRefusesACycle) {
  LogCapture log;
  Engine e;
  SceneObject* a = e.Create("A");
  SceneObject* b = e.Create("B", a);
  SceneObject* c = e.Create("C", b);
  a->SetParent(c);
  EXPECT_EQ(a->Parent(), e.WorldRoot());
  EXPECT_EQ(c->Parent(), b);
  EXPECT_TRUE(a->ActiveInHierarchy());
  EXPECT_FALSE(log.lines.empty()) << "the refusal is logged";
}

TEST(EngineTree, ChildrenByIndexAndOutOfRange) {
  Engine e;
  SceneObject* p = e.Create("P");
  SceneObject* c0 = e.Create("C0", p);
  SceneObject* c1 = e.Create("C1", p);
  EXPECT_EQ(p->Child(0), c0);
  EXPECT_EQ(p->Child(1), c1);
  EXPECT_EQ(p->Child(2), nullptr);
  EXPECT_EQ(p->Child(-1), nullptr);
  EXPECT_EQ(c1->SiblingIndex(), 1);
  EXPECT_EQ(p->FindChild("C1"), c1);
}

// ---- activation ----

TEST(EngineActivation, EnableAndDisableFollowTheTreeAndOwnFlags) {
  // Tree: Root > Mid > Leaf, and Mid > Off (own flag off). Each row toggles one flag and
  // names the hooks that run, in order.
  struct Step {
    const char* object;
    bool active;
    std::vector<std::string> hooks;
  };
  const Step steps[] = {
      {"Root", false, {"Disable:Root", "Disable:Mid", "Disable:Leaf"}},
      {"Leaf", false, {}},  // already inactive in the tree: no hook
      {"Root", true, {"Enable:Root", "Enable:Mid"}},
      {"Leaf", true, {"Enable:Leaf"}},
      {"Mid", false, {"Disable:Mid", "Disable:Leaf"}},
      {"Mid", false, {}},  // no change
      {"Off", true, {}},   // its parent is inactive
      {"Mid", true, {"Enable:Mid", "Enable:Leaf", "Enable:Off"}},
  };
  Journal j;
  std::map<std::string, SceneObject*> objs;
  Engine e;
  LoadTestScene(e, [&](Engine& eng) {
    objs["Root"] = AddProbe(eng, "Root", &j)->gameObject();
    objs["Mid"] = AddProbe(eng, "Mid", &j, objs["Root"])->gameObject();
    objs["Leaf"] = AddProbe(eng, "Leaf", &j, objs["Mid"])->gameObject();
    objs["Off"] = AddProbe(eng, "Off", &j, objs["Mid"])->gameObject();
    objs["Off"]->SetActive(false);
  });
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.object) + (s.active ? " on" : " off"));
    j.Clear();
    objs[s.object]->SetActive(s.active);
    EXPECT_EQ(j.lines, s.hooks);
  }
}

TEST(EngineActivation, ADisabledBehaviourGetsNoHooksAndNoTicks) {
  Journal j;
  Engine e;
  Probe* p = nullptr;
  LoadTestScene(e, [&](Engine& eng) { p = AddProbe(eng, "P", &j); });
  p->SetEnabled(false);
  EXPECT_EQ(j.lines.back(), "Disable:P");
  j.Clear();
  p->gameObject()->SetActive(false);
  p->gameObject()->SetActive(true);
  Frames(e, 3);
  EXPECT_TRUE(j.lines.empty());
  p->SetEnabled(true);
  Frames(e, 1);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"Enable:P", "Update:P"}));
}

TEST(EngineActivation, InactiveObjectsDoNotTick) {
  Engine e;
  Probe *parent = nullptr, *child = nullptr;
  LoadTestScene(e, [&](Engine& eng) {
    parent = AddProbe(eng, "Parent", nullptr);
    child = AddProbe(eng, "Child", nullptr, parent->gameObject());
  });
  Frames(e, 2);
  parent->gameObject()->SetActive(false);
  Frames(e, 3);
  EXPECT_EQ(parent->updates, 2);
  EXPECT_EQ(child->updates, 2);
}

TEST(EngineFind, FindWithTagSeesOnlyActiveLiveObjects) {
  Engine e;
  SceneObject* holder = e.Create("Holder");
  SceneObject* stone = e.Create("Stone", holder);
  stone->tag = "stone";
  SceneObject* uiStone = e.CreateUi("UiStone");
  uiStone->tag = "uiStone";
  EXPECT_EQ(e.FindWithTag("stone"), stone);
  EXPECT_EQ(e.FindWithTag("uiStone"), uiStone);
  EXPECT_EQ(e.FindWithTag("tile"), nullptr);
  holder->SetActive(false);
  EXPECT_EQ(e.FindWithTag("stone"), nullptr) << "an inactive ancestor hides it";
  holder->SetActive(true);
  stone->SetActive(false);
  EXPECT_EQ(e.FindWithTag("stone"), nullptr);
  stone->SetActive(true);
  SceneObject* second = e.Create("Stone2");
  second->tag = "stone";
  EXPECT_EQ(e.FindAllWithTag("stone").size(), 2u);
  e.Destroy(stone);
  EXPECT_EQ(e.FindWithTag("stone"), second) << "a destroyed object is gone at once for finding";
  EXPECT_EQ(e.FindAllWithTag("stone"), (std::vector<SceneObject*>{second}));
}

// ---- scenes ----

TEST(EngineScenes, LoadRunsEveryAwakeBeforeAnyStartInCreationOrder) {
  Journal j;
  Engine e;
  e.RegisterScene(3, [&](Engine& eng) {
    SceneObject* a = eng.Create("A");
    a->AddBehaviour<Probe>(&j, "A1");
    a->AddBehaviour<Probe>(&j, "A2");
    SceneObject* b = eng.CreateUi("B");
    b->AddBehaviour<Probe>(&j, "B");
    AddProbe(eng, "C", &j, a);
    j.Add("built");
  });
  e.LoadScene(3);
  EXPECT_EQ(e.ActiveScene(), 3);
  const std::vector<std::string> expected = {"built",   "Awake:A1", "Enable:A1", "Awake:A2", "Enable:A2",
                                             "Awake:B", "Enable:B", "Awake:C",   "Enable:C", "Start:A1",
                                             "Start:A2", "Start:B", "Start:C"};
  EXPECT_EQ(j.lines, expected);
  // Ticks follow the same creation order, whatever the tree looks like.
  j.Clear();
  e.StepHeadless();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"Update:A1", "Update:A2", "Update:B", "Update:C"}));
}

TEST(EngineScenes, LoadingDuringAFrameHappensAtItsEndAndReplacesTheOldScene) {
  Journal j;
  Engine e;
  e.RegisterScene(0, [&](Engine& eng) {
    Probe* p = AddProbe(eng, "Old", &j);
    p->logUpdate = false;
    p->onUpdate = [&] {
      if (eng.FrameCount() == 30) eng.LoadScene(1);
    };
  });
  e.RegisterScene(1, [&](Engine& eng) { AddProbe(eng, "New", &j)->logUpdate = false; });
  e.LoadScene(0);
  std::string phaseAtLoad;
  FramePhase current = FramePhase::Draw;
  e.phaseObserver = [&](FramePhase p) {
    current = p;
    if (p == FramePhase::Draw && j.Has("Awake:New") && phaseAtLoad.empty()) phaseAtLoad = "before draw";
  };
  Frames(e, 30);
  EXPECT_EQ(e.ActiveScene(), 1);
  EXPECT_EQ(phaseAtLoad, "before draw");
  EXPECT_LT(j.IndexOf("Destroy:Old"), j.IndexOf("Awake:New"));
  EXPECT_EQ(e.FindByName("Old"), nullptr);
  EXPECT_NE(e.FindByName("New"), nullptr);
  EXPECT_EQ(e.TimeSinceLevelLoad(), 0.0f);
  Frames(e, 60);
  EXPECT_FLOAT_EQ(e.TimeSinceLevelLoad(), 1.0f);
}

TEST(EngineScenes, AnUnknownSceneIsLoggedAndChangesNothing) {
  LogCapture log;
  Engine e;
  LoadTestScene(e, [](Engine& eng) { eng.Create("Kept"); });
  e.LoadScene(42);
  EXPECT_EQ(e.ActiveScene(), 0);
  EXPECT_NE(e.FindByName("Kept"), nullptr);
  EXPECT_TRUE(log.Contains("42"));
}

TEST(EngineScenes, BehavioursAddedAfterLoadWakeOnTheNextTick) {
  Journal j;
  Engine e;
  LoadTestScene(e, [](Engine&) {});
  Probe* late = AddProbe(e, "Late", &j);
  late->logUpdate = true;
  EXPECT_TRUE(j.lines.empty());
  e.StepHeadless();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"Awake:Late", "Enable:Late", "Start:Late", "Update:Late"}));
}

// The three ways behaviours wake (a scene load, a template, an addition between builds) share
// one rule: every Awake before any Start, in creation order, and an object destroyed before its
// wake-up gets no hooks at all.
TEST(EngineScenes, EveryWakeUpRunsAwakesThenStartsAndSkipsWhatWasDestroyed) {
  // Makes A, a doomed object and B, destroying the doomed one at once.
  auto makeThree = [](Engine& e, Journal* j, SceneObject* parent) {
    AddProbe(e, "A", j, parent);
    e.Destroy(AddProbe(e, "Doomed", j, parent)->gameObject());
    AddProbe(e, "B", j, parent);
  };
  const std::vector<std::string> expected{"Awake:A", "Enable:A", "Awake:B", "Enable:B", "Start:A", "Start:B"};
  const struct {
    const char* name;
    // Returns the journal's lines as they were when the wake-up should have happened.
    std::function<std::vector<std::string>(Engine&, Journal*)> run;
  } cases[] = {
      {"scene load",
       [&](Engine& e, Journal* j) {
         LoadTestScene(e, [&, j](Engine& en) { makeThree(en, j, nullptr); });
         return j->lines;
       }},
      {"template inside a tick",
       [&](Engine& e, Journal* j) {
         LoadTestScene(e, [](Engine&) {});
         Probe* driver = AddProbe(e, "Driver", nullptr);
         bool done = false;
         std::vector<std::string> seen;
         driver->onUpdate = [&] {
           if (done) return;
           done = true;
           // Waiting for a wake-up outside any build, then destroyed in the same frame,
           // when a template wakes everything that waits.
           e.Destroy(AddProbe(e, "Doomed", j)->gameObject());
           e.Instantiate([&](Engine& en, Vec3) {
             SceneObject* root = en.Create("Root");
             AddProbe(en, "A", j, root);
             AddProbe(en, "B", j, root);
             return root;
           }, {});
           seen = j->lines;
         };
         Frames(e, 1);
         driver->onUpdate = nullptr;
         return seen;
       }},
      {"addition between frames",
       [&](Engine& e, Journal* j) {
         LoadTestScene(e, [](Engine&) {});
         makeThree(e, j, nullptr);
         Frames(e, 1);
         std::vector<std::string> lines;
         for (const auto& l : j->lines)
           if (l.rfind("Update:", 0) != 0) lines.push_back(l);
         return lines;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Journal j;
    Engine e;
    EXPECT_EQ(c.run(e, &j), expected);
    Frames(e, 2);
    EXPECT_FALSE(j.Has("Awake:Doomed") || j.Has("Destroy:Doomed")) << "a destroyed object never wakes";
  }
}

// ---- input ----

// A screen of 540 x 960 pixels, a world collider under the canvas centre and, per case,
// something on the canvas above it.
struct TapCase {
  const char* name;
  std::function<SceneObject*(Engine&, int* clicks)> ui;  // may return null
  bool world, button;
};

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
         panel->SetActive(false);
         SceneObject* b = CentreButton(e, n);
         b->SetParent(panel);
         return b;
       },
       true, false},
      {"a button that is not interactable",
       [](Engine& e, int* n) {
         SceneObject* b = CentreButton(e, n);
         b->button->interactable = false;
         return b;
       },
       false, false},
      {"a blocking panel",
       [](Engine& e, int*) {
         SceneObject* p = e.CreateUi("Blocker");
         p->rect->raycastTarget = true;
         return p;
       },
       false, false},
      {"a panel that lets taps through", [](Engine& e, int*) { return e.CreateUi("Glass"); }, true, false},
      {"a button elsewhere",
       [](Engine& e, int* n) {
         SceneObject* b = CentreButton(e, n);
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
        p->gameObject()->collider = Collider2D{0.5f, true};
        p->gameObject()->sprite = SpriteRenderer{};
      }
      low->gameObject()->sprite->order = 3;
      high->gameObject()->sprite->order = 7;
      high->gameObject()->localPosition = {0.2f, 0, 0};
      c.ui(eng, &clicks);
    });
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
  EXPECT_TRUE(b->button->pressed);
  EXPECT_EQ(clicks, 0) << "a click comes with the release";
  e.QueuePointerUp(centre);
  e.StepHeadless();
  EXPECT_FALSE(e.PointerHeld());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(e.LastPressed(), b);
  // Released away from the button: no click.
  e.QueuePointerDown(centre);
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

TEST(EngineInput, DragGesturesOnAnInterfaceElement) {
  Journal j;
  Engine e;
  SceneObject* handle = nullptr;
  LoadTestScene(e, [&](Engine& eng) {
    handle = eng.CreateUi("Handle");
    handle->rect->raycastTarget = true;
    handle->AddBehaviour<Probe>(&j, "Handle")->logUpdate = false;
  });
  j.Clear();
  const Vec3 c = e.CanvasToScreen({0, 0, 0});
  e.QueuePointerDown(c);
  e.QueuePointerMove(c + Vec3{0, 5, 0});  // within the slop: not a drag yet
  e.StepHeadless();
  EXPECT_TRUE(j.lines.empty());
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
  for (const char* op : {"Tool.Click", "Tool.Drag", "Tool.End"})
    e.Ops().Register(op, 0, [&got, op](std::span<const int>) { got.push_back(op); });
  e.Ops().Register("Tool.Begin", 0, [&](std::span<const int>) {
    got.push_back("Tool.Begin");
    b->SetActive(false);
  });
  const Vec3 c = e.CanvasToScreen({0, 0, 0});
  e.QueuePointerDown(c);
  e.QueuePointerMove(c + Vec3{0, 30, 0});
  e.QueuePointerMove(c + Vec3{0, 60, 0});
  e.QueuePointerMove(c + Vec3{0, 400, 0});
  e.QueuePointerUp(c + Vec3{0, 400, 0});
  e.StepHeadless();
  EXPECT_EQ(got, (std::vector<std::string>{"Tool.Begin", "Tool.Drag", "Tool.Drag", "Tool.End"}));
  EXPECT_EQ(e.PointerPosition(), (c + Vec3{0, 400, 0}));
  got.clear();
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
  e.camera.orthographicSize = 4;
  ExpectNear(e.ScreenToWorld({270, 480, 0}), {1, 2, 0});
  ExpectNear(e.ScreenToWorld({270, 0, 0}), {1, 6, 0});  // top edge: y up in the world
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
  hidden->SetActive(false);
  SceneObject* off = collider("Off", {0.1f, 0, 0}, 0.5f);
  off->collider->enabled = false;
  SceneObject* big = collider("Big", {0, 2, 0}, 0.5f);
  big->localScale = {3, 3, 1};  // radius 1.5 in the world

  struct Case {
    Vec3 centre;
    float radius;
    SceneObject* nearest;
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
  EXPECT_EQ(e.RaycastPoint({1.6f, 0, 0}), nullptr);
}

TEST(EngineBodies, GravityAndAForceMoveABody) {
  Engine e;
  SceneObject* resting = e.Create("Resting");
  SceneObject* pushed = e.Create("Pushed");
  e.AddForce(pushed, {0, 500, 0});
  ASSERT_TRUE(pushed->body.has_value());
  pushed->body->velocity.x = 0;
  Frames(e, 6);
  EXPECT_EQ(resting->Position(), (Vec3{0, 0, 0})) << "no body, no motion";
  EXPECT_GT(pushed->Position().y, 0) << "the push lifts it first";
  Frames(e, 600);
  EXPECT_LT(pushed->Position().y, -10) << "then gravity takes it down";
}

}  // namespace
