// The frame: its fixed phase order, one time value per frame, and destruction deferred to its end.
#include <algorithm>
#include <set>

#include "EngineTestSupport.h"

namespace {

// Steps a headless engine frame by frame and checks what a frame guarantees. Probes, routines,
// delayed calls, tweens and a recording renderer write into shared journals or counters, which the
// tests compare with the expected order and numbers. The destruction tests around VictimScene
// build one victim, destroy it from a tick or a routine, copy what is visible at that moment with
// Look, and let ExpectDestroyedCleanly step on and compare. A routine runs up to its first wait as
// soon as it is started, so the tests clear or allow for that early step.
Routine JournalEveryFrame(Journal* j, std::string line) {
  for (;;) {
    j->Add(line);
    co_await WaitFrame{};
  }
}

// Taking f by value matters: a coroutine copies its parameters into its own frame, so the callable
// is still there at each resumption, long after the caller's expression has ended.
Routine CallEveryFrame(std::function<void()> f) {
  for (;;) {
    f();
    co_await WaitFrame{};
  }
}

// The first increment comes when the routine is started, so the count runs one ahead of the frames
// stepped. The int behind the pointer must outlive the routine.
Routine CountEveryFrame(int* count) {
  for (;;) {
    ++*count;
    co_await WaitFrame{};
  }
}

class RecordingRenderer : public Renderer {
 public:
  explicit RecordingRenderer(Journal* j) : j_(j) {}
  void Draw(Engine&) override { j_->Add("draw"); }

 private:
  // Borrowed; the journal has to outlive the renderer, so the test declares it first.
  Journal* j_;
};

TEST(EngineFrame, PhasesRunInFixedOrderAndEachDoesItsWork) {
  Journal j;
  RecordingRenderer renderer(&j);
  std::vector<ObjRef> victims;
  // Locals are destroyed in reverse order, so the engine goes before the journal, the renderer and
  // the handles that its callbacks refer to.
  Engine e;
  SceneObject* actor = nullptr;
  SceneObject* faller = nullptr;
  LoadTestScene(e, [&](Engine& eng) {
    actor = eng.Create("Actor");
    // Without a collider the tap queued below would find nothing to hit, and "input" would not be
    // journalled.
    actor->collider = Collider2D{};
    auto* p = actor->AddBehaviour<Probe>(nullptr, "Actor");
    p->onPointerDown = [&] { j.Add("input"); };
    p->onUpdate = [&, p] {
      j.Add("tick");
      // A call due now runs in this frame's call phase.
      p->Invoke("call", [&] { j.Add("call"); }, 0);
      // One victim per frame; its end comes in this frame's destroy phase.
      if (SceneObject* v = victims[eng.FrameCount() - 1].Get()) eng.Destroy(v);
    };
    // Starting the routine journals one "routine" line during the load; the Clear at the top of
    // the frame loop drops it.
    p->onStart = [&, p] { p->StartRoutine(JournalEveryFrame(&j, "routine")); };
    for (int i = 0; i < 3; ++i) {
      Probe* v = AddProbe(eng, "Victim" + std::to_string(i), nullptr);
      v->onDestroy = [&j, i] { j.Add("destroy" + std::to_string(i)); };
      victims.push_back(v->gameObject());
    }
    faller = eng.Create("Faller");
    faller->body = RigidBody2D{};
  });
  Tweens::Float(actor, 0, 1, 100, [&](float) { j.Add("tween"); });
  e.SetRenderer(&renderer);
  std::vector<float> fallerY;
  // The observer is called before the phase does its work, which is why each "phase:" line
  // precedes the line its work adds. It also samples the faller's height, giving one sample per
  // phase.
  e.phaseObserver = [&](FramePhase ph) {
    j.Add(std::string("phase:") + PhaseName(ph));
    fallerY.push_back(faller->Position().y);
  };

  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame + 1));
    j.Clear();
    fallerY.clear();
    // Queued between frames, the tap waits for the input phase of the next step.
    e.QueueTapWorld(actor->Position());
    e.StepHeadless();
    const std::vector<std::string> expected = {
        "phase:Input",  "input", "phase:Tick",    "tick",      "phase:Routines", "routine",     "phase:Calls",
        "call",         "phase:Tweens", "tween",  "phase:Destroy", "destroy" + std::to_string(frame), "phase:Draw",
        "draw"};
    EXPECT_EQ(j.lines, expected);
    // Bodies move in the tween phase: unchanged up to it, moved by the destroy phase.
    ASSERT_EQ(fallerY.size(), 7u);
    // Samples 0 to 4 are taken at the start of Input, Tick, Routines, Calls and Tweens; sample 5
    // is taken at the start of Destroy, the first one after the tween phase has moved the body.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(fallerY[i], fallerY[0]);
    EXPECT_LT(fallerY[5], fallerY[4]);
  }
}

TEST(EngineFrame, EveryReaderOfAFrameSeesTheSameTime) {
  Engine e;
  std::vector<std::pair<uint64_t, float>> seen;  // (frame, time since load)
  SceneObject* obj = nullptr;
  auto note = [&] { seen.emplace_back(e.FrameCount(), Time::timeSinceLevelLoad()); };
  // The scene is loaded before any frame has run, so time since load equals total time and can be
  // computed from the frame number alone.
  LoadTestScene(e, [&](Engine& eng) {
    obj = eng.Create("Obj");
    auto* p = obj->AddBehaviour<Probe>(nullptr, "Obj");
    p->onUpdate = [&, p] { note(); p->Invoke("c", note, 0); };
  });
  e.StartRoutine(nullptr, CallEveryFrame(note));
  Tweens::Float(obj, 0, 1, 10, [&](float) { note(); });
  // Drops the sample the routine took when it was started, before frame 1; otherwise there would
  // be 21.
  seen.clear();
  Frames(e, 5);
  ASSERT_EQ(seen.size(), 20u);  // tick, routine, call, tween in each of 5 frames
  // Exact float equality is intended: the expected value is whole ticks first, then one division.
  // Frame 5 gives 5 * 1000000 / 60 = 83333 ticks.
  for (auto& [frame, t] : seen) EXPECT_EQ(t, static_cast<float>(frame * kTicksPerSecond / 60) / kTicksPerSecond);
}

TEST(EngineFrame, HeadlessFramesAreExactlyOneSixtiethWithoutLoss) {
  Engine e;
  const struct {
    int frames;
    // 64 bits are needed: 216000 frames, one hour, make 3600000000 ticks, more than a signed
    // 32-bit integer holds.
    int64_t ticks;
  } cases[] = {{1, 16666}, {3, 50000}, {60, 1000000}, {3600, 60000000}, {216000, 3600000000}};
  int done = 0;
  for (auto c : cases) {
    // The cases are running totals on one engine, so just the difference is stepped: 1, 2, 57,
    // 3540 and 212400 frames. Adding a truncated 16666 per frame would give 999960 after 60
    // frames, 40 ticks short.
    Frames(e, c.frames - done);
    done = c.frames;
    EXPECT_EQ(e.UnscaledTicks(), c.ticks) << c.frames << " frames";
    EXPECT_EQ(e.ScaledTicks(), c.ticks);
    EXPECT_EQ(e.FrameCount(), static_cast<uint64_t>(c.frames));
  }
  // A frame's delta is 16666 or 16667 microseconds, never anything else.
  Engine f;
  std::set<float> deltas;
  for (int i = 0; i < 120; ++i) {
    f.StepHeadless();
    deltas.insert(f.UnscaledDeltaTime());
  }
  // Totals of 16666, 33333 and 50000 ticks after three frames give deltas of 16666, 16667 and
  // 16667, and the pattern repeats.
  EXPECT_EQ(deltas, (std::set<float>{16666 / 1e6f, 16667 / 1e6f}));
}

TEST(EngineFrame, TimeScaleScalesGameTimeOnly) {
  const struct {
    float scale;
    int64_t scaledAfter60;
    // At scale 0.3 a 16666-tick frame is worth 4999.8 ticks. Cutting the fraction each frame would
    // end at 299980 after 60 frames, 20 short and far outside the tolerance of 1.
    int64_t tolerance;  // the fraction of a tick a scale leaves over is carried, not lost
  } cases[] = {{1, 1000000, 0}, {0, 0, 0}, {2, 2000000, 0}, {0.5f, 500000, 1}, {0.3f, 300000, 1}};
  for (auto c : cases) {
    SCOPED_TRACE(c.scale);
    Engine e;
    e.timeScale = c.scale;
    Frames(e, 60);
    EXPECT_NEAR(static_cast<double>(e.ScaledTicks()), static_cast<double>(c.scaledAfter60), static_cast<double>(c.tolerance));
    EXPECT_EQ(e.UnscaledTicks(), 1000000);
    EXPECT_NEAR(e.DeltaTime(), c.scale * e.UnscaledDeltaTime(), 1e-6);
  }
}

// ---- deferred destruction ----

struct VictimCounts {
  // One counter per way the engine can run an object's code, so a mechanism that survives the
  // destruction shows up by itself.
  int updates = 0, routineSteps = 0, calls = 0, tweenSteps = 0, tweenCompletions = 0;
  bool operator==(const VictimCounts&) const = default;
};

// A victim object with a child, a per-frame routine, a repeating call and a running tween.
struct VictimScene {
  Journal j;
  VictimCounts counts;
  // Handles turn false once their object is gone, so they can be tested after the destruction,
  // unlike the raw probe pointer below.
  ObjRef victim, child;
  Probe* victimProbe = nullptr;

  // The callbacks capture this, so the VictimScene must stay at its address and outlive the
  // engine; the tests declare it before the engine for that reason. The routine, the repeating
  // call and the tween begin in onStart, once the scene has been built.
  void Build(Engine& e, SceneObject* parent = nullptr) {
    victimProbe = AddProbe(e, "Victim", &j, parent);
    victimProbe->logUpdate = false;
    victimProbe->gameObject()->tag = "victim";
    Probe* c = AddProbe(e, "Child", &j, victimProbe->gameObject());
    c->logUpdate = false;
    victim = victimProbe->gameObject();
    child = c->gameObject();
    victimProbe->onUpdate = [this] { ++counts.updates; };
    victimProbe->onStart = [this] {
      victimProbe->StartRoutine(CountEveryFrame(&counts.routineSteps));
      // Due at once and then every 1/30 s, which is every second frame, so it has fired well
      // before the third or fifth frame, where the tests destroy the victim.
      victimProbe->InvokeRepeating("count", [this] { ++counts.calls; }, 0, 1 / 30.0f);
      Tweens::Float(victimProbe->gameObject(), 0, 1, 30, [this](float) { ++counts.tweenSteps; })
          .OnComplete([this] { ++counts.tweenCompletions; });
    };
  }
};

// What the destroyer sees right after it asked for the destruction.
struct SeenAtDestroy {
  // Each default is the value that fails its check, so a destroyer that never ran cannot pass
  // unnoticed.
  bool handleValid = false, childHandleValid = false, markedDestroyed = false, foundByTag = true;
  std::string name;
  VictimCounts counts;
};

// Expects the engine to have just finished the frame in which the destruction was asked for. It
// steps 120 more frames itself, so callers that need later frames can check their own results
// afterwards.
void ExpectDestroyedCleanly(Engine& e, VictimScene& s, const SeenAtDestroy& seen, uint64_t destroyFrame) {
  EXPECT_TRUE(seen.handleValid) << "the object stays readable until the frame ends";
  EXPECT_TRUE(seen.childHandleValid);
  EXPECT_TRUE(seen.markedDestroyed);
  EXPECT_FALSE(seen.foundByTag) << "a destroyed object is no longer found";
  EXPECT_EQ(seen.name, "Victim");
  EXPECT_EQ(e.FrameCount(), destroyFrame);
  EXPECT_FALSE(s.victim) << "the handle reads as gone after the frame";
  EXPECT_FALSE(s.child) << "children go with their parent";
  // OnDisable then OnDestroy, for the object and its child.
  for (std::string who : {"Victim", "Child"}) {
    SCOPED_TRACE(who);
    int dis = s.j.IndexOf("Disable:" + who), des = s.j.IndexOf("Destroy:" + who);
    // Requiring the Disable line to be present also makes the next check prove that the Destroy
    // line exists.
    EXPECT_GE(dis, 0);
    EXPECT_GT(des, dis);
  }
  VictimCounts frozen = s.counts;
  Frames(e, 120);
  EXPECT_EQ(s.counts, frozen) << "ticks, routines, calls and tweens of the object stop with it";
  // Stricter than the check above: seen.counts was copied in mid-frame, so a call or tween step
  // later in that same frame would break the equality.
  EXPECT_EQ(s.counts, seen.counts) << "nothing of the object runs after the destruction was asked for";
  EXPECT_EQ(s.counts.tweenCompletions, 0);
  // More than one, because the first step runs at the start; a second step proves that a frame
  // resumed the routine.
  EXPECT_GT(seen.counts.routineSteps, 1);
  EXPECT_GT(seen.counts.calls, 0);
  EXPECT_GT(seen.counts.tweenSteps, 0);
}

SeenAtDestroy Look(Engine& e, VictimScene& s) {
  SeenAtDestroy seen;
  seen.handleValid = static_cast<bool>(s.victim);
  seen.childHandleValid = static_cast<bool>(s.child);
  seen.markedDestroyed = s.victim && s.victim->IsDestroyed();
  seen.name = s.victim ? s.victim->name : "";
  seen.foundByTag = e.FindWithTag("victim") != nullptr;
  seen.counts = s.counts;
  return seen;
}

// The killer is created before the victim and ticks follow creation order, so on frame 5 the
// destruction comes ahead of the victim's own tick and its update count has to stay at 4.
TEST(EngineDestroy, DuringATick) {
  VictimScene s;
  SeenAtDestroy seen;
  std::string phaseAtDestroyHook;
  FramePhase current = FramePhase::Draw;
  Engine e;
  LoadTestScene(e, [&](Engine& eng) {
    Probe* killer = AddProbe(eng, "Killer", nullptr);
    s.Build(eng);
    killer->onUpdate = [&] {
      if (eng.FrameCount() != 5) return;
      eng.Destroy(s.victim.Get());
      seen = Look(eng, s);
    };
  });
  s.victimProbe->onDestroy = [&] { phaseAtDestroyHook = PhaseName(current); };
  e.phaseObserver = [&](FramePhase p) { current = p; };
  Frames(e, 5);
  EXPECT_EQ(phaseAtDestroyHook, "Destroy");
  ExpectDestroyedCleanly(e, s, seen, 5);
}

// Started during the load, the routine reaches its first wait at once, so the three waits end on
// frames 1, 2 and 3. The last step falls on frame 4, when the handle must already read as gone.
Routine DestroyOnThirdFrame(Engine* e, VictimScene* s, SeenAtDestroy* seen, bool* goneNextStep) {
  co_await WaitFrame{};
  co_await WaitFrame{};
  co_await WaitFrame{};
  e->Destroy(s->victim.Get());
  *seen = Look(*e, *s);
  co_await WaitFrame{};
  *goneNextStep = !s->victim;
}

TEST(EngineDestroy, DuringARoutine) {
  VictimScene s;
  SeenAtDestroy seen;
  bool goneNextStep = false;
  Engine e;
  LoadTestScene(e, [&](Engine& eng) {
    Probe* killer = AddProbe(eng, "Killer", nullptr);
    // The killer pointer is captured by value because it is a local of the builder, which has
    // returned by the time onStart runs.
    killer->onStart = [&, killer] { killer->StartRoutine(DestroyOnThirdFrame(&eng, &s, &seen, &goneNextStep)); };
    s.Build(eng);
  });
  Frames(e, 3);
  ExpectDestroyedCleanly(e, s, seen, 3);
  // Has to follow the call above: frame 4, which sets the flag, is stepped in there.
  EXPECT_TRUE(goneNextStep);
}

Routine DestroySelf(Engine* e, ObjRef self, Journal* j) {
  j->Add("before");
  co_await WaitFrame{};
  e->Destroy(self.Get());
  // The rest of this step still runs; the routine never resumes after it.
  j->Add(self ? "after:readable" : "after:gone");
  co_await WaitFrame{};
  j->Add("never");
}

TEST(EngineDestroy, ARoutineThatDestroysItsOwnObjectFinishesItsStepAndStops) {
  Journal j;
  Engine e;
  Probe* p = nullptr;
  LoadTestScene(e, [&](Engine& eng) { p = AddProbe(eng, "Self", nullptr); });
  p->StartRoutine(DestroySelf(&e, p->gameObject(), &j));
  // Taken before stepping, since p may not be used once its object has been removed at the end of
  // frame 1.
  ObjRef ref = p->gameObject();
  Frames(e, 10);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"before", "after:readable"}));
  EXPECT_FALSE(ref);
}

TEST(EngineDestroy, DestroyingAParentInsideAnotherObjectTakesTheSubtree) {
  VictimScene s;
  Engine e;
  SceneObject* holder = nullptr;
  LoadTestScene(e, [&](Engine& eng) {
    holder = eng.Create("Holder");
    s.Build(eng, holder);
  });
  Frames(e, 2);
  ObjRef holderRef = holder;
  e.Destroy(holder);
  EXPECT_TRUE(s.victim);  // outside a frame it waits for the next frame's end
  e.StepHeadless();
  EXPECT_FALSE(holderRef);
  EXPECT_FALSE(s.victim);
  EXPECT_FALSE(s.child);
  EXPECT_TRUE(s.j.Has("Destroy:Victim"));
  EXPECT_TRUE(s.j.Has("Destroy:Child"));
  EXPECT_EQ(e.WorldRoot()->FindChild("Holder"), nullptr);
}

// Repeated requests collapse into one OnDestroy, and requests for either root or for null are
// ignored; the step that follows would carry out any that had been accepted.
TEST(EngineDestroy, DestroyingTwiceOrTheRootsIsHarmless) {
  Journal j;
  Engine e;
  Probe* p = nullptr;
  LoadTestScene(e, [&](Engine& eng) { p = AddProbe(eng, "Once", &j); });
  e.Destroy(p->gameObject());
  e.Destroy(p->gameObject());
  e.Destroy(e.WorldRoot());
  e.Destroy(e.Canvas());
  e.Destroy(nullptr);
  e.StepHeadless();
  EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "Destroy:Once"), 1);
  ASSERT_NE(e.WorldRoot(), nullptr);
  EXPECT_FALSE(e.WorldRoot()->IsDestroyed());
  EXPECT_FALSE(e.Canvas()->IsDestroyed());
}

}  // namespace
