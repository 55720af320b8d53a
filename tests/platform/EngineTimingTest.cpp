// Routines, delayed and repeating calls: how many frames a wait takes, and no drift over time.
#include "EngineTestSupport.h"

namespace {

// Records the frame on which each of `times` waits of `seconds` ended.
Routine RecordWaits(float seconds, int times, std::vector<uint64_t>* ends) {
  for (int i = 0; i < times; ++i) {
    // The next wait starts as soon as the previous one ends, so any rounding error in a wait would
    // add up over the loop.
    co_await WaitSeconds{seconds};
    // The frame is read from the current engine, so this helper fits tests where the engine
    // running it is also the one made last. The list must outlive the routine.
    ends->push_back(Engine::Current().FrameCount());
  }
}

// Like the helper above but with frame waits, which do not depend on the time scale.
Routine RecordFrames(int times, std::vector<uint64_t>* ends) {
  for (int i = 0; i < times; ++i) {
    co_await WaitFrame{};
    ends->push_back(Engine::Current().FrameCount());
  }
}

// Splits its work around a wait of 6 frames, so the journal shows which part has run.
Routine FirstStepThenWait(Journal* j) {
  j->Add("first");
  co_await WaitSeconds{0.1f};
  j->Add("second");
}

// The co_return is what makes this function a coroutine; without it there would be no Routine to
// return.
Routine NoWaitAtAll(Journal* j) {
  j->Add("only");
  co_return;
}

Routine StartsAnother(Journal* j, std::vector<uint64_t>* ends) {
  j->Add("outer");
  co_await WaitFrame{};
  // Started from a running routine: its first step runs now, its wait counts from now.
  Engine::Current().StartRoutine(nullptr, RecordFrames(1, ends));
  // Written after the inner routine has been started, which shows that StartRoutine comes back at
  // the inner routine's first wait and does not run it to its end.
  j->Add("outer-after-start");
}

// A wait ends on the first frame that reaches its length: 0.02 s is 1.2 frames and takes 2. A wait
// of zero still takes one frame. As a float, 0.1 is slightly more than a tenth, yet it must take 6
// frames and not 7.
TEST(EngineRoutines, AWaitTakesTheFramesItsSecondsSpan) {
  const struct {
    float seconds;
    uint64_t frames;
  } cases[] = {{0.1f, 6}, {0.5f, 30}, {1.0f, 60}, {2.0f, 120}, {0.05f, 3}, {0.25f, 15},
               {0.02f, 2}, {0.2f, 12},  {0.0f, 1},  {3.0f, 180}};
  for (uint64_t startFrame : {0u, 7u}) {
    for (auto c : cases) {
      SCOPED_TRACE("wait " + std::to_string(c.seconds) + " from frame " + std::to_string(startFrame));
      Engine e;
      Frames(e, static_cast<int>(startFrame));
      std::vector<uint64_t> ends;
      e.StartRoutine(nullptr, RecordWaits(c.seconds, 1, &ends));
      // The five spare frames let a late wait still be recorded, so a failure shows the wrong
      // frame and not just an empty list.
      Frames(e, static_cast<int>(c.frames) + 5);
      ASSERT_EQ(ends.size(), 1u);
      EXPECT_EQ(ends[0], startFrame + c.frames);
    }
  }
}

// Records on which frame of `e` each wait ended.
Routine WaitOnce(Engine& e, bool bySeconds, std::vector<uint64_t>* ends) {
  // Reads the frame from the engine passed in, not from the current one, because the two differ in
  // the test below.
  if (bySeconds)
    co_await WaitSeconds{0.1f};
  else
    co_await WaitFrame{};
  ends->push_back(e.FrameCount());
}

// Two engines at different times: the one made last is the "current" one, but a routine's
// waits are measured on the engine that runs it.
TEST(EngineRoutines, WaitsCountOnTheEngineThatRunsThem) {
  const struct {
    const char* name;
    bool bySeconds;
    int runnerFrames, otherFrames;
    uint64_t end;  // frame of the runner
  } cases[] = {
      {"seconds, runner ahead", true, 100, 0, 106},
      {"seconds, runner behind", true, 0, 100, 6},
      {"frame, runner ahead", false, 100, 0, 101},
      {"frame, runner behind", false, 0, 1000, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The runner has to be made before the other engine, so that the other becomes the current
    // one; the assertion below guards this setup.
    Engine runner;
    Frames(runner, c.runnerFrames);
    Engine other;
    Frames(other, c.otherFrames);
    ASSERT_EQ(&Engine::Current(), &other);
    std::vector<uint64_t> ends;
    runner.StartRoutine(nullptr, WaitOnce(runner, c.bySeconds, &ends));
    // Both engines are stepped, so a wait tied to the wrong one would have the chance to end at a
    // wrong frame. For a runner at frame 100, a wait of 0.1 s must end at 106.
    Frames(runner, 10);
    Frames(other, 10);
    EXPECT_EQ(ends, std::vector<uint64_t>{c.end});
  }
}

TEST(EngineRoutines, AWaitStartedInATickCountsFromThatFrame) {
  // Declared before the engine, because routines and callbacks hold pointers into it for as long
  // as the engine lives.
  std::vector<uint64_t> ends;
  Engine e;
  Probe* p = nullptr;
  LoadTestScene(e, [&](Engine& eng) { p = AddProbe(eng, "Starter", nullptr); });
  p->onUpdate = [&] {
    // Started from Update on frame 4, the wait of 6 frames ends on frame 10; the rest of the
    // starting frame does not count as a frame of its own.
    if (e.FrameCount() == 4) p->StartRoutine(RecordWaits(0.1f, 1, &ends));
  };
  Frames(e, 20);
  EXPECT_EQ(ends, (std::vector<uint64_t>{10}));
}

// 600 waits of 0.1 s must end exactly on frame 3600. If each wait passed on its float error or was
// rounded up separately, later ones would slip by a frame.
TEST(EngineRoutines, ConsecutiveWaitsDoNotDrift) {
  const struct {
    float seconds;
    int times;
    uint64_t lastFrame;
  } cases[] = {{0.1f, 10, 60}, {0.1f, 600, 3600}, {0.5f, 120, 3600}, {1.0f, 60, 3600}};
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.times) + " waits of " + std::to_string(c.seconds));
    std::vector<uint64_t> ends;
    Engine e;
    e.StartRoutine(nullptr, RecordWaits(c.seconds, c.times, &ends));
    Frames(e, static_cast<int>(c.lastFrame) + 10);
    ASSERT_EQ(ends.size(), static_cast<size_t>(c.times));
    EXPECT_EQ(ends.back(), c.lastFrame);
    // Every wait ends on a whole multiple of its own length.
    uint64_t step = c.lastFrame / static_cast<uint64_t>(c.times);
    // For 0.1 s the step is 3600 / 600 = 6, so the waits end on frames 6, 12, 18 and so on.
    for (size_t i = 0; i < ends.size(); ++i) ASSERT_EQ(ends[i], step * (i + 1)) << "wait " << i;
  }
}

TEST(EngineRoutines, TheFirstStepRunsAtOnce) {
  Journal j;
  Engine e;
  e.StartRoutine(nullptr, FirstStepThenWait(&j));
  EXPECT_EQ(j.lines, (std::vector<std::string>{"first"})) << "before any frame";
  // The wait spans 6 frames: after five nothing new may appear, and the single step that follows
  // completes it.
  Frames(e, 5);
  EXPECT_EQ(j.lines.size(), 1u);
  e.StepHeadless();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"first", "second"}));

  // A routine without a wait is over when StartRoutine returns.
  Journal k;
  Probe* p = nullptr;
  LoadTestScene(e, [&](Engine& eng) { p = AddProbe(eng, "Owner", nullptr); });
  p->StartRoutine(NoWaitAtAll(&k));
  EXPECT_EQ(k.lines, (std::vector<std::string>{"only"}));
  // A routine that finished during its start must not stay counted as running for its owner.
  EXPECT_EQ(e.RunningRoutines(p), 0);
}

TEST(EngineRoutines, WaitFrameResumesOnEachNextFrame) {
  std::vector<uint64_t> ends;
  Engine e;
  e.StartRoutine(nullptr, RecordFrames(3, &ends));
  Frames(e, 6);
  EXPECT_EQ(ends, (std::vector<uint64_t>{1, 2, 3}));

  // Started during the routine phase, a routine waits for the next frame, not this one.
  Journal j;
  std::vector<uint64_t> inner;
  // Started after frame 6. The outer routine resumes on frame 7 and starts the inner one there,
  // whose frame wait ends on frame 8. Three steps bring the count to 9, hence the count minus one.
  e.StartRoutine(nullptr, StartsAnother(&j, &inner));
  Frames(e, 3);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"outer", "outer-after-start"}));
  EXPECT_EQ(inner, (std::vector<uint64_t>{e.FrameCount() - 1}));
}

TEST(EngineRoutines, TimeScaleStopsTimedWaitsButNotFrameWaits) {
  std::vector<uint64_t> timed, framed;
  Engine e;
  e.timeScale = 0;
  e.StartRoutine(nullptr, RecordWaits(0.1f, 1, &timed));
  e.StartRoutine(nullptr, RecordFrames(2, &framed));
  // With game time stopped, 100 frames add nothing to the timed wait, while the frame waits end on
  // frames 1 and 2 as usual.
  Frames(e, 100);
  EXPECT_TRUE(timed.empty());
  EXPECT_EQ(framed, (std::vector<uint64_t>{1, 2}));
  e.timeScale = 0.5f;
  // At half speed each frame adds 1/120 s, so 0.1 s needs 12 frames: still waiting after 11, done
  // on frame 100 + 12 = 112.
  Frames(e, 11);
  EXPECT_TRUE(timed.empty());
  e.StepHeadless();
  EXPECT_EQ(timed, (std::vector<uint64_t>{112})) << "0.1 s at half speed is 12 frames";
}

TEST(EngineRoutines, StopRoutineAndStopAllRoutines) {
  Engine e;
  Probe* p = nullptr;
  LoadTestScene(e, [&](Engine& eng) { p = AddProbe(eng, "Owner", nullptr); });
  std::vector<uint64_t> a, b, c;
  uint64_t ida = p->StartRoutine(RecordFrames(100, &a));
  p->StartRoutine(RecordFrames(100, &b));
  // Started with no owner, so it is left out of the behaviour's count and must survive
  // StopAllRoutines.
  e.StartRoutine(nullptr, RecordFrames(100, &c));  // not the behaviour's
  EXPECT_EQ(e.RunningRoutines(p), 2);
  Frames(e, 2);
  p->StopRoutine(ida);
  Frames(e, 2);
  p->StopAllRoutines();
  Frames(e, 2);
  // Each routine records one entry per frame until stopped: the first is stopped by its id after 2
  // frames, the second with its owner's others after 4, and the one without an owner runs through
  // all 6.
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(b.size(), 4u);
  EXPECT_EQ(c.size(), 6u);
  EXPECT_EQ(e.RunningRoutines(p), 0);
}

// ---- delayed and repeating calls ----

// The frame whose end time first reaches `tick` (frame n ends at n/60 s, in whole ticks).
uint64_t FrameReaching(int64_t tick) {
  // The division rounds down, so the guess is never past the answer and the loop only has to move
  // it up. A deadline at 0.125 s is frame 7.5: the guess is 7, which ends too early, and the
  // result is 8.
  uint64_t n = static_cast<uint64_t>(tick * 60 / kTicksPerSecond);
  while (static_cast<int64_t>(n * kTicksPerSecond / 60) < tick) ++n;
  return n;
}

// Deadlines are multiples of the period from the moment of arming, not from the frame of the last
// call. At 0.125 s the calls land on frames 8, 15, 23 and 30, so the gaps alternate between 8 and
// 7. Counting from the last call would make every gap 8 and lose calls over ten minutes.
TEST(EngineCalls, ARepeatingCallFiresOnItsDeadlinesWithoutDrift) {
  const struct {
    float period;
    size_t firesIn10Minutes;
  } periods[] = {{1, 600}, {0.125f, 4800}};  // 0.125 s is 7.5 frames: the deadlines fall between frames
  for (auto c : periods)
    for (int startFrame : {0, 17}) {
      SCOPED_TRACE("period " + std::to_string(c.period) + " started on frame " + std::to_string(startFrame));
      Engine e;
      Probe* p = nullptr;
      LoadTestScene(e, [&](Engine& eng) { p = AddProbe(eng, "Ticker", nullptr); });
      p->logUpdate = false;
      std::vector<uint64_t> fired;
      // The first delay equals the period, so the first call comes one full period after arming.
      auto arm = [&] { p->InvokeRepeating("tick", [&] { fired.push_back(e.FrameCount()); }, c.period, c.period); };
      if (startFrame == 0) {
        arm();
      } else {
        // For a later start the call is armed inside that frame's Update, so its deadlines count
        // from the time of frame 17.
        p->onUpdate = [&] {
          if (e.FrameCount() == static_cast<uint64_t>(startFrame)) arm();
        };
      }
      Frames(e, startFrame + 10 * 60 * 60);
      ASSERT_EQ(fired.size(), c.firesIn10Minutes);
      const int64_t startTick = static_cast<int64_t>(startFrame) * kTicksPerSecond / 60;
      const int64_t period = SecondsToTicks(c.period);
      for (size_t i = 0; i < fired.size(); ++i)
        ASSERT_EQ(fired[i], FrameReaching(startTick + period * static_cast<int64_t>(i + 1))) << "call " << i;
      EXPECT_TRUE(p->IsInvoking("tick"));
      p->CancelInvoke("tick");
      EXPECT_FALSE(p->IsInvoking("tick"));
      // Five more seconds would bring at least five further calls if cancelling had not removed
      // the repeating call.
      Frames(e, 300);
      EXPECT_EQ(fired.size(), c.firesIn10Minutes);
    }
}

TEST(EngineCalls, ARepeatingCallOfOneSecondFiresEverySixtyFrames) {
  Engine e;
  Probe* p = nullptr;
  LoadTestScene(e, [&](Engine& eng) { p = AddProbe(eng, "Ticker", nullptr); });
  std::vector<uint64_t> fired;
  p->InvokeRepeating("tick", [&] { fired.push_back(e.FrameCount()); }, 1, 1);
  Frames(e, 10 * 60 * 60);
  ASSERT_EQ(fired.size(), 600u);
  // A whole second is exactly 60 frames, so the expected frames need no rounding: 60, 120 and so
  // on up to 36000.
  for (size_t i = 0; i < fired.size(); ++i) ASSERT_EQ(fired[i], 60 * (i + 1)) << "call " << i;
}

TEST(EngineCalls, DueCallsRunByDueTimeThenBySchedulingOrder) {
  Engine e;
  Probe* p = nullptr;
  LoadTestScene(e, [&](Engine& eng) { p = AddProbe(eng, "Caller", nullptr); });
  Journal j;
  p->Invoke("late", [&] { j.Add("late"); }, 0.2f);
  p->Invoke("first", [&] { j.Add("first"); }, 0.1f);
  p->Invoke("second", [&] { j.Add("second"); }, 0.1f);
  p->Invoke("early", [&] { j.Add("early"); }, 0.05f);
  // One long step of half a second passes all four due times together. The call scheduled first
  // has the latest due time and must run last, while the two calls due at 0.1 s keep the order in
  // which they were scheduled.
  e.Step(SecondsToTicks(0.5));  // all four fall due in one frame
  EXPECT_EQ(j.lines, (std::vector<std::string>{"early", "first", "second", "late"}));
  e.Step(SecondsToTicks(0.5));
  EXPECT_EQ(j.lines.size(), 4u) << "single calls run once";
}

// A delay of zero given between frames runs on the next frame, not inside Invoke; 0.1 s runs on
// frame 6. The 200 frames go well past the longest delay, so a second run would show up in the
// list.
TEST(EngineCalls, ASingleCallRunsOnTheFrameItFallsDue) {
  const struct {
    float delay;
    uint64_t frame;
  } cases[] = {{0, 1}, {0.1f, 6}, {1, 60}, {2, 120}, {0.5f, 30}};
  for (auto c : cases) {
    SCOPED_TRACE(c.delay);
    Engine e;
    Probe* p = nullptr;
    LoadTestScene(e, [&](Engine& eng) { p = AddProbe(eng, "Caller", nullptr); });
    std::vector<uint64_t> ran;
    p->Invoke("once", [&] { ran.push_back(e.FrameCount()); }, c.delay);
    EXPECT_TRUE(p->IsInvoking("once"));
    Frames(e, 200);
    EXPECT_EQ(ran, (std::vector<uint64_t>{c.frame}));
    EXPECT_FALSE(p->IsInvoking("once"));
  }
}

TEST(EngineCalls, CancelInvokeByNameOrAll) {
  Engine e;
  Probe* p = nullptr;
  LoadTestScene(e, [&](Engine& eng) { p = AddProbe(eng, "Caller", nullptr); });
  Journal j;
  p->Invoke("a", [&] { j.Add("a"); }, 0.1f);
  p->Invoke("b", [&] { j.Add("b"); }, 0.1f);
  p->InvokeRepeating("r", [&] { j.Add("r"); }, 0.1f, 0.1f);
  p->CancelInvoke("a");
  // On frame 6 the two remaining calls fall due together and run in scheduling order.
  Frames(e, 6);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"b", "r"}));
  // Without a name this cancels everything the behaviour has pending, including the repeat that
  // would next fire on frame 12.
  p->CancelInvoke();
  Frames(e, 60);
  EXPECT_EQ(j.lines.size(), 2u);
}

TEST(EngineCalls, ACallThatSchedulesAnotherDueNowRunsItInTheSameFrame) {
  Engine e;
  Probe* p = nullptr;
  LoadTestScene(e, [&](Engine& eng) { p = AddProbe(eng, "Caller", nullptr); });
  std::vector<uint64_t> ran;
  p->Invoke("outer", [&] {
    ran.push_back(e.FrameCount());
    // Scheduled with no delay while due calls are being run, so the engine must look again for due
    // calls before it leaves the frame; both entries are then frame 6.
    p->Invoke("inner", [&] { ran.push_back(e.FrameCount()); }, 0);
  }, 0.1f);
  Frames(e, 10);
  EXPECT_EQ(ran, (std::vector<uint64_t>{6, 6}));
}

}  // namespace
