// Tweens: every kind ends exactly on its target, Complete jumps to the end, shakes come back.
#include "EngineTestSupport.h"

namespace {

// Runs tweens frame by frame on a headless engine and checks where they land, how many frames they
// take and how often their completion runs. A table pairs a way of starting a tween with an exact
// test of its end state, and one loop plays each entry on a fresh engine. The other tests cover
// float callbacks, early completion, killing, shakes, a parented object and a destroyed owner.
// They share one pattern: start the tween, step a known number of frames at 60 to the second, then
// compare.
struct TweenCase {
  const char* name;
  float duration;
  Ease ease;
  std::function<TweenHandle(SceneObject*)> start;
  // Exact equality: the end value is the target itself, not a sum of steps.
  std::function<bool(SceneObject*)> atTarget;
};

// Builds the full cross product: 5 durations times 5 eases times 7 kinds gives 175 cases. The
// start functions capture the duration by value because they run after these loops have ended.
// They leave the ease out; the test applies it from the case through SetEase.
std::vector<TweenCase> Cases() {
  std::vector<TweenCase> v;
  const float durations[] = {0.35f, 1 / 3.0f, 0.1f, 0.7f, 0.0f};
  const Ease eases[] = {Ease::OutQuad, Ease::Linear, Ease::OutBack, Ease::InOutQuad, Ease::OutCubic};
  for (float d : durations)
    for (Ease ease : eases) {
      // The x check catches a height tween that also writes the other axis: 0.3 is the x that
      // MakeTarget gives.
      v.push_back({"LocalMoveY", d, ease, [d](SceneObject* o) { return Tweens::LocalMoveY(o, 3.7f, d); },
                   [](SceneObject* o) { return o->localPosition.y == 3.7f && o->localPosition.x == 0.3f; }});
      v.push_back({"MoveY", d, ease, [d](SceneObject* o) { return Tweens::MoveY(o, -2.13f, d); },
                   [](SceneObject* o) { return o->Position().y == -2.13f; }});
      v.push_back({"LocalMove", d, ease, [d](SceneObject* o) { return Tweens::LocalMove(o, {0.1f, 0.7f, -0.3f}, d); },
                   [](SceneObject* o) { return o->localPosition == Vec3{0.1f, 0.7f, -0.3f}; }});
      v.push_back({"Move", d, ease, [d](SceneObject* o) { return Tweens::Move(o, {1.1f, -0.43f, 0}, d); },
                   [](SceneObject* o) { return o->Position() == Vec3{1.1f, -0.43f, 0}; }});
      v.push_back({"Scale", d, ease, [d](SceneObject* o) { return Tweens::Scale(o, {1.3f, 0.7f, 1}, d); },
                   [](SceneObject* o) { return o->localScale == Vec3{1.3f, 0.7f, 1}; }});
      v.push_back({"Rotate", d, ease, [d](SceneObject* o) { return Tweens::Rotate(o, 33.3f, d); },
                   [](SceneObject* o) { return o->localRotation == 33.3f; }});
      v.push_back({"Fade", d, ease, [d](SceneObject* o) { return Tweens::Fade(o, 0.17f, d); },
                   [](SceneObject* o) { return o->sprite->color.a == 0.17f; }});
    }
  return v;
}

// The starting values differ from the end values in the table, so a tween that never moves its
// object cannot pass.
SceneObject* MakeTarget(Engine& e) {
  SceneObject* o = e.Create("Target");
  o->localPosition = {0.3f, 0.1f, 0};
  o->localScale = {0.9f, 1.1f, 1};
  o->localRotation = -12;
  o->sprite = SpriteRenderer{};
  o->sprite->color.a = 0.9f;
  return o;
}

TEST(EngineTweens, EveryKindEndsExactlyOnItsTarget) {
  for (const TweenCase& c : Cases()) {
    SCOPED_TRACE(std::string(c.name) + " over " + std::to_string(c.duration) + " s, ease " +
                 std::to_string(static_cast<int>(c.ease)));
    Engine e;
    SceneObject* o = MakeTarget(e);
    int completions = 0;
    TweenHandle h = c.start(o).SetEase(c.ease).OnComplete([&] { ++completions; });
    EXPECT_TRUE(h.Active());
    int frames = 0;
    // The cap of 200 frames turns a tween that never ends into a failed check instead of a hang;
    // the longest case needs only 42.
    while (h.Active() && frames < 200) {
      e.StepHeadless();
      ++frames;
    }
    EXPECT_TRUE(c.atTarget(o));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::RunningCount(o), 0);
    // It ends in the frame whose time reaches the duration, not a frame later.
    int expected = std::max(1, static_cast<int>(std::ceil(c.duration * 60 - 1e-3)));
    // For 0.35 s the count is 0.35 * 60 = 21 frames. The small amount taken off before rounding up
    // keeps a float error just above a whole frame from adding one. A duration of 0 rounds to 0
    // and is raised to 1, since even an instant tween needs one step to finish.
    EXPECT_EQ(frames, expected);
    Frames(e, 10);
    EXPECT_TRUE(c.atTarget(o)) << "nothing moves it after the end";
    EXPECT_EQ(completions, 1);
  }
}

TEST(EngineTweens, AFloatTweenEndsOnItsTargetAndPassesOnlyValuesBetween) {
  Engine e;
  SceneObject* o = e.Create("Owner");
  std::vector<float> values;
  Tweens::Float(o, 2.5f, -0.3f, 0.45f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
  Frames(e, 40);
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values.back(), -0.3f);
  // 0.45 s at 60 frames a second is 27 steps with one value each. The remaining 13 of the 40
  // frames must add none.
  EXPECT_EQ(values.size(), 27u);
  // Strictly falling values whose last one is the target rule out overshoot as well as repeats.
  for (size_t i = 1; i < values.size(); ++i) EXPECT_LT(values[i], values[i - 1]);
}

TEST(EngineTweens, CompleteJumpsToTheEndAndRunsTheCompletions) {
  Engine e;
  SceneObject* o = MakeTarget(e);
  SceneObject* other = MakeTarget(e);
  Journal j;
  Tweens::Scale(o, {2, 2, 1}, 1).OnComplete([&] { j.Add("scale"); });
  Tweens::LocalMoveY(o, 5, 2).OnComplete([&] {
    j.Add("move");
    // A completion may start the next tween of the same object.
    Tweens::Rotate(o, 90, 1).OnComplete([&] { j.Add("rotate"); });
  });
  Tweens::LocalMoveY(other, 9, 1).OnComplete([&] { j.Add("other"); });
  Frames(e, 10);
  EXPECT_NE(o->localScale, (Vec3{2, 2, 1}));
  // Ends the two tweens running on this object, in the order they were started. The rotation
  // begins inside this call, from the second completion, and must not be completed by it.
  Tweens::Complete(o);
  EXPECT_EQ(o->localScale, (Vec3{2, 2, 1}));
  EXPECT_EQ(o->localPosition.y, 5.0f);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"scale", "move"}));
  EXPECT_EQ(Tweens::RunningCount(o), 1) << "the rotation started by a completion runs on";
  EXPECT_EQ(Tweens::RunningCount(other), 1) << "other objects' tweens are not touched";
  EXPECT_NE(other->localPosition.y, 9.0f);
  // The other object's tween has run 10 of its 60 frames and needs 50 more, while the rotation
  // needs a full 60. So 70 frames finish both, and "other" is journalled before "rotate".
  Frames(e, 70);
  EXPECT_EQ(o->localRotation, 90.0f);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"scale", "move", "other", "rotate"}));
}

TEST(EngineTweens, KillStopsWhereItIsWithoutCompletion) {
  Engine e;
  SceneObject* o = MakeTarget(e);
  int completions = 0;
  Tweens::LocalMoveY(o, 5, 1).OnComplete([&] { ++completions; });
  Frames(e, 30);
  float mid = o->localPosition.y;
  EXPECT_GT(mid, 0.1f);
  EXPECT_LT(mid, 5.0f);
  Tweens::Kill(o);
  // Only 30 frames of the tween were left, so one that had survived Kill would have reached 5 by
  // now.
  Frames(e, 60);
  EXPECT_EQ(o->localPosition.y, mid);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tweens::RunningCount(o), 0);
}

TEST(EngineTweens, AShakeEndsOnTheOriginalScale) {
  const struct {
    float duration, strength;
    int vibrato;
    bool fadeOut;
    bool completeEarly;
  } cases[] = {{0.5f, 0.3f, 10, true, false}, {0.3f, 1.0f, 20, false, false}, {1.0f, 0.2f, 5, true, true},
               {0.25f, 0.5f, 10, false, true}};
  for (auto c : cases) {
    SCOPED_TRACE("shake " + std::to_string(c.duration) + (c.completeEarly ? " completed early" : ""));
    Engine e;
    SceneObject* o = MakeTarget(e);
    // A copy, not a reference, because the shake changes the object's own scale.
    const Vec3 original = o->localScale;
    int completions = 0;
    Tweens::ShakeScale(o, c.duration, c.strength, c.vibrato, 90, c.fadeOut).OnComplete([&] { ++completions; });
    bool moved = false;
    // Five frames fall inside even the shortest shake, which lasts 15. The flag gathers over all
    // of them, since a shake may pass through the original scale in a single frame.
    for (int i = 0; i < 5; ++i) {
      e.StepHeadless();
      moved = moved || o->localScale != original;
    }
    EXPECT_TRUE(moved) << "the scale shakes while the tween runs";
    // The uncut shakes run for their whole length plus two frames, on top of the five already
    // stepped: 0.5 s gives 32 more.
    if (c.completeEarly)
      Tweens::Complete(o);
    else
      Frames(e, static_cast<int>(c.duration * 60) + 2);
    EXPECT_EQ(o->localScale, original);
    EXPECT_EQ(completions, 1);
  }
}

TEST(EngineTweens, AWorldHeightTweenOfAChildEndsOnTheWorldTarget) {
  Engine e;
  SceneObject* parent = e.Create("Parent");
  parent->localPosition = {0, 1, 0};
  SceneObject* child = e.Create("Child", parent);
  child->localPosition = {0.5f, 0.25f, 0};
  // The target is a world height: with the parent at y 1, world 4 means local 3. Writing 4
  // straight into the local position would put the child at world 5.
  Tweens::MoveY(child, 4, 0.5f);
  Frames(e, 40);
  EXPECT_FLOAT_EQ(child->Position().y, 4.0f);
  EXPECT_FLOAT_EQ(child->localPosition.y, 3.0f);
  EXPECT_FLOAT_EQ(child->Position().x, 0.5f);
}

TEST(EngineTweens, TweensOfADestroyedObjectStopWithoutCompletion) {
  Engine e;
  SceneObject* o = MakeTarget(e);
  int steps = 0, completions = 0;
  Tweens::Float(o, 0, 1, 1, [&](float) { ++steps; }).OnComplete([&] { ++completions; });
  Tweens::Scale(o, {3, 3, 1}, 0.1f).OnComplete([&] { ++completions; });
  Frames(e, 2);
  e.Destroy(o);
  // Read after Destroy, so that only steps made by later frames count. The object itself is not
  // touched again; the 120 frames would have finished both tweens, which last 60 and 6.
  int before = steps;
  Frames(e, 120);
  EXPECT_EQ(steps, before);
  EXPECT_EQ(completions, 0);
}

}  // namespace
