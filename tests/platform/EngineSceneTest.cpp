// The scene tree and scenes: parenting, activation hooks, finding by tag, load order.
#include <cmath>
#include <functional>
#include <random>

#include "EngineTestSupport.h"
#include "StoreTestSupport.h"
#include "platform/SceneWalk.h"

namespace {

// Builds small object trees and checks how parenting, activation, tag lookup and scene loading
// behave. Probes journal their hooks, so most activation and scene tests come down to comparing a
// list of lines in exact order. Changes to the tree or to active flags take effect at once, while
// removal and the waking of behaviours added outside a build wait for a step. Creation order, not
// tree order, governs waking and ticking.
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
    // The grandparent is moved and turned too, so the conversion must go through the whole chain
    // of ancestors and not just the new parent.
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
    // A reparented object is appended as the last child.
    EXPECT_EQ(parent->Child(parent->ChildCount() - 1), obj);
    ExpectNear(obj->Position(), world);
    // The local rotation has to absorb the chain: in the "rotated" case the parents add up to 10 +
    // 30 degrees, so 20 in the world means -20 locally.
    EXPECT_NEAR(obj->Rotation(), 20, 1e-3);
    ExpectNear(obj->LossyScale(), {0.8f, 0.8f, 1});
    // And back to the top of the tree.
    obj->SetParent(e.WorldRoot());
    ExpectNear(obj->Position(), world);
    // The root has no transform of its own, so the local value equals the world value again.
    EXPECT_NEAR(obj->localRotation, 20, 1e-3);
  }
}

TEST(EngineTree, SetParentWithoutKeepingWorldKeepsTheLocalValues) {
  Engine e;
  SceneObject* parent = e.Create("Parent");
  parent->localPosition = {3, 0, 0};
  SceneObject* obj = e.Create("Obj");
  obj->localPosition = {1, 1, 0};
  // With false the local values are kept and the object jumps: (1, 1) under a parent at (3, 0)
  // lands at (4, 1).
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
  // 0.86f * 3 has no exact binary form, so a needless trip through the parent's transform could
  // change its last bits and break the equality.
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
  // Taken before unparenting: if leaving the old parent also released the object, the handle would
  // read as gone.
  ObjRef ref = obj;
  obj->SetParent(nullptr);
  ASSERT_TRUE(ref) << "the object survives being unparented";
  EXPECT_EQ(obj->Parent(), e.WorldRoot());
  EXPECT_EQ(obj->Position(), (Vec3{3, 0, 0}));
  // An interface object must go to the canvas and not to the world root, or it would stop being
  // part of the interface.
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
  // C is a grandchild of A, so accepting this would cut the branch off from the root and make it
  // loop. The refusal leaves both existing links as they were.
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
  // An index outside the range, negative ones included, gives null, so callers may probe without
  // checking ChildCount first.
  EXPECT_EQ(p->Child(2), nullptr);
  EXPECT_EQ(p->Child(-1), nullptr);
  EXPECT_EQ(c1->SiblingIndex(), 1);
  EXPECT_EQ(p->FindChild("C1"), c1);
}

// The frame's walk passes over the branches holding no stepped part (body, scroll view,
// particles), by counts kept on every object: they must follow each way a part comes or goes
// and each move or removal of a branch, or a part would silently stop being stepped.
TEST(EngineTree, PartCountsFollowEveryChangeOfPartsAndBranches) {
  LogCapture log;  // refused re-parentings are logged
  Engine e;
  // Handles, not pointers, because the random steps destroy objects and whole branches while the
  // list keeps its entries.
  std::vector<ObjRef> objs;
  for (int i = 0; i < 15; ++i) {
    // Builds a binary tree in which object i hangs under (i - 1) / 2, for example 5 under 2.
    // Object 7 goes to the canvas instead, so both trees hold something from the start.
    SceneObject* parent = i == 0 ? nullptr : i == 7 ? e.Canvas() : objs[static_cast<size_t>((i - 1) / 2)].Get();
    objs.emplace_back(e.Create("O" + std::to_string(i), parent));
  }
  // Counts the slow way, from the parts themselves, as the reference for the kept numbers. An
  // object's own parts are included, not just those of its descendants.
  std::function<int(const SceneObject*)> recount = [&](const SceneObject* o) {
    int n = (o->body ? 1 : 0) + (o->scroll ? 1 : 0) + (o->particles ? 1 : 0);
    for (const auto& c : o->Children()) n += recount(c.get());
    return n;
  };
  // The fixed seed makes the sequence the same on each run, so the step and operation in a failure
  // trace can be reproduced.
  std::mt19937 rng(11);
  auto alive = [&] {
    std::vector<SceneObject*> live;
    for (const ObjRef& r : objs)
      if (SceneObject* o = r.Get(); o && !o->IsDestroyed()) live.push_back(o);
    return live;
  };
  auto pick = [&]() -> SceneObject* {
    std::vector<SceneObject*> live = alive();
    return live.empty() ? nullptr : live[rng() % live.size()];
  };
  for (int step = 0; step < 600; ++step) {
    SceneObject* o = pick();
    ASSERT_NE(o, nullptr);
    const unsigned op = rng() % 10;
    SCOPED_TRACE("step " + std::to_string(step) + ", operation " + std::to_string(op));
    // The cases use the different ways to set or clear an optional part: assignment, emplace,
    // reset and nullopt. They also hit objects already in that state, where assigning over an
    // existing part must not count it twice and clearing an empty one must not count below zero.
    switch (op) {
      case 0: o->body = RigidBody2D{}; break;
      case 1: o->body.reset(); break;
      case 2: o->particles.emplace(); break;
      case 3: o->particles = std::nullopt; break;
      case 4: o->scroll = ScrollView{}; break;
      case 5: o->scroll = ScrollView{}; o->scroll.reset(); break;
      // The random parent may also be the object itself, or belong to the other tree, so branches
      // move between world and canvas with their counts.
      case 6: o->SetParent(pick()); break;  // refused when the new parent is inside it
      case 7: o->SetParent(nullptr); break;
      // The part is added after the object has been attached, so the new count has to travel up to
      // the ancestors.
      case 8: objs.emplace_back(e.Create("New", o)); objs.back()->particles = ParticleEmitter{}; break;
      // The limits on live objects and on children keep random destruction from emptying the trees
      // before the 600 steps are done.
      case 9: if (alive().size() > 8 && o->ChildCount() < 3) e.Destroy(o); break;
    }
    e.StepHeadless();  // removes what was destroyed, and steps every part it can find
    for (SceneObject* root : {e.WorldRoot(), e.Canvas()})
      Walk(root, [&](SceneObject* x) { ASSERT_EQ(x->PartsBelow(), recount(x)) << x->name; });
  }
}

// A body added to an object long after it was made, deep in a branch that held no part, falls.
TEST(EngineTree, APartAddedLaterInAQuietBranchIsStepped) {
  Engine e;
  SceneObject* a = e.Create("A");
  SceneObject* b = e.Create("B", a);
  SceneObject* c = e.Create("C", b);
  // Lets a few frames pass while the branch holds no part, so the engine has already been skipping
  // it when the body arrives.
  for (int i = 0; i < 3; ++i) e.StepHeadless();
  c->body = RigidBody2D{};
  for (int i = 0; i < 10; ++i) e.StepHeadless();
  EXPECT_LT(c->Position().y, 0) << "gravity moved it";
  SceneObject* d = e.Create("D");
  c->SetParent(d);
  // Read after the move to D, so the comparison measures falling in the new branch and nothing
  // else.
  const float y = c->Position().y;
  for (int i = 0; i < 10; ++i) e.StepHeadless();
  EXPECT_LT(c->Position().y, y) << "and it keeps falling in its new branch";
}

// ---- activation ----

TEST(EngineActivation, EnableAndDisableFollowTheTreeAndOwnFlags) {
  // Tree: Root > Mid > Leaf, and Mid > Off (own flag off). Each row toggles one flag and
  // names the hooks that run, in order.
  struct Step {
    const char* object;
    bool active;
    // Empty when the toggle must not run any hook.
    std::vector<std::string> hooks;
  };
  // The rows build on each other. Leaf's own flag is cleared in the second row, so switching Root
  // back on enables just Root and Mid. Off's flag is set while Mid is inactive, so it is enabled
  // later, together with Mid and after Leaf.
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
    // Drops the lines of the load or of the previous row, so each row is compared with its own
    // hooks alone.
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
  // Toggling the object while the behaviour's own flag is off must stay silent; both have to be on
  // before hooks or ticks run.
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
  // The child was never switched off itself; its count stops at 2 because its parent is inactive.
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
  // Removal waits for the end of a frame, and no frame is stepped here, so the lookups below must
  // skip objects that are marked but still present.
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
    // C hangs under A but is created after B, which is what tells creation order from tree order
    // in the lists below.
    AddProbe(eng, "C", &j, a);
    j.Add("built");
  });
  e.LoadScene(3);
  EXPECT_EQ(e.ActiveScene(), 3);
  // "built" comes first because hooks wait for the builder to return. Awake and Enable run in
  // pairs for each behaviour, and the Starts follow once the last pair is done.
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
      // Called from inside Old's own tick, so replacing the scene on the spot would destroy the
      // running behaviour; the load is put off to the end of the frame.
      if (eng.FrameCount() == 30) eng.LoadScene(1);
    };
  });
  e.RegisterScene(1, [&](Engine& eng) { AddProbe(eng, "New", &j)->logUpdate = false; });
  e.LoadScene(0);
  std::string phaseAtLoad;
  FramePhase current = FramePhase::Draw;
  e.phaseObserver = [&](FramePhase p) {
    current = p;
    // The observer runs before the draw phase does its work, so finding New awake here proves that
    // the frame which asked for the load already draws the new scene.
    if (p == FramePhase::Draw && j.Has("Awake:New") && phaseAtLoad.empty()) phaseAtLoad = "before draw";
  };
  Frames(e, 30);
  EXPECT_EQ(e.ActiveScene(), 1);
  EXPECT_EQ(phaseAtLoad, "before draw");
  EXPECT_LT(j.IndexOf("Destroy:Old"), j.IndexOf("Awake:New"));
  EXPECT_EQ(e.FindByName("Old"), nullptr);
  EXPECT_NE(e.FindByName("New"), nullptr);
  // The load happened at the end of frame 30 and the clock restarts there. Frame 30 stands at
  // 500000 ticks and frame 90 at 1500000, so 60 more frames make exactly one second.
  EXPECT_EQ(e.TimeSinceLevelLoad(), 0.0f);
  Frames(e, 60);
  EXPECT_FLOAT_EQ(e.TimeSinceLevelLoad(), 1.0f);
}

TEST(EngineScenes, AnUnknownSceneIsLoggedAndChangesNothing) {
  LogCapture log;
  Engine e;
  LoadTestScene(e, [](Engine& eng) { eng.Create("Kept"); });
  // The id is checked before the old scene is touched, so the active scene and its objects stay,
  // and the log names the id.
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
  // Outside a build nothing wakes immediately; the next step runs Awake, Enable and Start and then
  // ticks the behaviour in that same frame.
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
    // Destroyed while it is still waiting to wake, and placed between A and B so that skipping it
    // must not disturb its neighbours.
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
         // The load wakes the behaviours before it returns, so the journal can be read without
         // stepping.
         LoadTestScene(e, [&, j](Engine& en) { makeThree(en, j, nullptr); });
         return j->lines;
       }},
      {"template inside a tick",
       [&](Engine& e, Journal* j) {
         LoadTestScene(e, [](Engine&) {});
         Probe* driver = AddProbe(e, "Driver", nullptr);
         // Limits the work to one tick; the driver is called each frame, and a second run would
         // journal further wake-ups.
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
           // Copied while still inside the tick, which proves that Instantiate wakes what it built
           // before it returns and not at the next frame.
           seen = j->lines;
         };
         Frames(e, 1);
         // The callback refers to done and seen, which end with this function, while the caller
         // steps two more frames on the same engine.
         driver->onUpdate = nullptr;
         return seen;
       }},
      {"addition between frames",
       [&](Engine& e, Journal* j) {
         LoadTestScene(e, [](Engine&) {});
         makeThree(e, j, nullptr);
         Frames(e, 1);
         std::vector<std::string> lines;
         // The frame that wakes A and B also ticks them, so their Update lines are left out; rfind
         // with position 0 is a test for the prefix.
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
    // Two more frames give the doomed object a chance to wake late or to get an OnDestroy for a
    // life it never began.
    Frames(e, 2);
    EXPECT_FALSE(j.Has("Awake:Doomed") || j.Has("Destroy:Doomed")) << "a destroyed object never wakes";
  }
}

}  // namespace
