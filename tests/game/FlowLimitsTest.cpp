// The per-frame tick: time and move limits, game over once, pause and resume, the idle hand,
// and the glow fade of a solved board.
#include "FlowFixture.h"

namespace {

using flow::World;

// The second argument is the stored coin balance, and the time-loss test expects it back as the
// reported score "240".
std::map<std::string, int> Player() { return flow::PastTutorial(9, 240); }

// Counts exact name matches over everything this World has recorded so far, so a result of 1 also
// shows that nothing was reported twice.
int Events(World& w, const std::string& name) {
  int n = 0;
  for (auto& e : w.E().AnalyticsOut().events)
    if (e.name == name) ++n;
  return n;
}

TEST(FlowLimits, MovesLevelOfTenIsWonOnTheTenthSlideAndLostOtherwise) {
  // Each outcome gets its own World, because the first pass ends its level and leaves the menu on
  // another screen.
  for (bool tenthSolves : {true, false}) {
    SCOPED_TRACE(tenthSolves ? "tenth slide solves" : "tenth slide does not solve");
    LogCapture log;
    World w(Player());
    // Tile 2 on A and tile 1 on C; tile 2 back to B, then tile 1 to A, solves it.
    auto t = w.ShuffledTriangle(2);
    w.gc->lastLevel = 3;
    w.gc->levelType = LevelType::MOVES;
    w.gc->allowedMoves = 10;
    // Each tap slides tile 2 between A and B and costs a move, so 10 - 9 leaves 1. Nine is odd, so
    // tile 2 ends on B with A empty. An even count would leave it on A, and tile 1 could then not
    // solve the board with the tenth slide.
    for (int i = 0; i < 9; ++i) w.Tap(t[1]);
    w.Step(1);
    EXPECT_EQ(w.Text(w.gc->levelTask1), "Moves: 1");
    EXPECT_TRUE(w.gc->isReady);
    // Both choices use up the last move. Tile 1 into A solves the board, while tile 2 back to A
    // leaves it unsolved with no moves left.
    w.Tap(tenthSolves ? t[0] : t[1]);
    w.Step(1);
    if (tenthSolves) {
      EXPECT_FALSE(w.gc->isReady);
      EXPECT_TRUE(w.gc->IsComplete());
      w.Step(125);
      EXPECT_EQ(w.menu->selectedMenu, MenuState::LEVEL_COMPLETE);
      EXPECT_EQ(Events(w, "Level End Score"), 0) << "a won level reports no end of round";
    } else {
      EXPECT_EQ(w.Text(w.gc->levelTask1), "Moves: 0");
      EXPECT_FALSE(w.gc->isReady);
      EXPECT_TRUE(t[0]->gameObject()->body.has_value()) << "the tiles are thrown off the board";
      // The game-over screen comes with a delay: the menu must still be in the level here and must
      // have changed ten frames later. The two steps bracket that moment without fixing the exact
      // frame.
      w.Step(55);
      EXPECT_EQ(w.menu->selectedMenu, MenuState::IN_GAME);
      w.Step(10);
      EXPECT_EQ(w.menu->selectedMenu, MenuState::GAME_OVER);
      EXPECT_TRUE(w.menu->GameoverMenu->ActiveSelf());
    }
  }
}

TEST(FlowLimits, TimeLevelCountsDownAndIsLostInTheFrameItFallsBelowZero) {
  LogCapture log;
  World w(Player());
  w.ShuffledTriangle();
  w.gc->levelType = LevelType::TIME;
  w.gc->levelTime = 30;
  w.Step(1);
  EXPECT_EQ(w.Text(w.gc->levelTask1), "Time: 30");
  EXPECT_EQ(w.Text(w.gc->levelTask2), "");
  // With the first frame this makes 1 + 59 + 540 = 600 frames, or ten seconds at 60 frames a
  // second, so 30 becomes 20. The label must round: after one frame about 29.98 is left and it
  // still reads 30.
  w.Step(59 + 60 * 9);
  EXPECT_EQ(w.Text(w.gc->levelTask1), "Time: 20");
  int frames = 0;
  float before = w.gc->levelTime;
  // About 1200 frames remain, so the cap of 1800 only stops the loop from hanging if the level
  // never ends. Because before is taken ahead of each step, it holds the time at the last frame
  // that began open. The checks below then prove that the loss falls in the very frame that
  // crosses zero.
  while (w.gc->isReady && frames < 60 * 30) {
    before = w.gc->levelTime;
    w.Step(1);
    ++frames;
  }
  EXPECT_FALSE(w.gc->isReady);
  EXPECT_GE(before, 0.0f);
  EXPECT_LT(w.gc->levelTime, 0.0f);
  // A game over happens once, and TIME and MOVES losses are reported with the stored balance.
  w.Step(120);
  EXPECT_EQ(w.menu->selectedMenu, MenuState::GAME_OVER);
  ASSERT_EQ(Events(w, "Level End Score"), 1);
  ASSERT_EQ(Events(w, "progression"), 1);
  for (auto& e : w.E().AnalyticsOut().events) {
    if (e.name == "progression") {
      EXPECT_EQ(e.service, "gameanalytics");
      EXPECT_EQ(e.params, (std::vector<std::pair<std::string, std::string>>{
                              {"status", "complete"}, {"progression", "game"}, {"score", "240"}}));
    }
    if (e.name == "Level End Score") {
      EXPECT_EQ(e.params[0].second, "240");
    }
  }
}

TEST(FlowLimits, TimeAndMovesLevelShowsBothLinesAndReportsNoLoss) {
  struct Case {
    float time;
    int moves;
    bool lost;
  };
  // Time alone run out, moves alone run out, and neither. Either limit is enough to lose, and a
  // limit counts as spent when time is below zero or moves are at zero.
  const Case cases[] = {{-0.5f, 5, true}, {10, 0, true}, {10, 3, false}};
  for (const Case& c : cases) {
    LogCapture log;
    World w(Player());
    w.ShuffledTriangle();
    w.gc->levelType = LevelType::TIME_MOVES;
    w.gc->levelTime = c.time;
    w.gc->allowedMoves = c.moves;
    w.Step(1);
    EXPECT_EQ(w.Text(w.gc->levelTask2), "Moves: " + std::to_string(c.moves));
    EXPECT_EQ(!w.gc->isReady, c.lost);
    // Goes past the delay before the game-over screen, so the third case also shows that no late
    // loss arrives.
    w.Step(70);
    EXPECT_EQ(w.menu->selectedMenu == MenuState::GAME_OVER, c.lost);
    EXPECT_EQ(Events(w, "Level End Score"), 0);
    EXPECT_EQ(Events(w, "progression"), 0);
  }
}

TEST(FlowLimits, PauseStopsTheCountdownAndResumeContinuesIt) {
  LogCapture log;
  World w(Player());
  auto t = w.ShuffledTriangle();
  w.gc->levelType = LevelType::TIME;
  w.gc->levelTime = 30;
  w.Step(60);
  w.menu->ChangeMenu(static_cast<int>(MenuState::PAUSE));
  w.Step(1);
  EXPECT_FALSE(w.gc->isReady);
  const float paused = w.gc->levelTime;
  // 60 frames before the menu change plus the one after it: the frame in which the pause takes
  // hold still counts down, giving 30 - 61/60, about 28.98.
  EXPECT_NEAR(paused, 30 - 61.0f / 60, 1e-3);
  w.Step(600);
  // Compared exactly, since a stopped countdown must not touch the value at all.
  EXPECT_EQ(w.gc->levelTime, paused);
  // Taps are refused while paused: the pause screen covers the board, and a press that reaches
  // the tile anyway is refused by the board.
  SceneObject* cover = w.E().UiHit(w.E().WorldToScreen(t[0]->gameObject()->Position()));
  ASSERT_NE(cover, nullptr);
  EXPECT_TRUE(cover->ActiveInHierarchy());
  EXPECT_EQ(w.E().WorldHit(t[0]->gameObject()->Position()), t[0]->gameObject()) << "the tile is under the cover";
  t[0]->OnPointerDown();
  w.Settle();
  // The shuffled tile is still away from its home, so the refused press neither moved it nor cost
  // a move.
  EXPECT_FALSE(t[0]->IsInPlace());
  EXPECT_EQ(w.gc->MoveCount, 0);
  w.menu->BtnResume();
  EXPECT_EQ(w.menu->selectedMenu, MenuState::IN_GAME);
  EXPECT_TRUE(w.gc->isReady);
  w.Step(60);
  // Sixty frames after resuming take off one second, so the 600 paused frames are not charged
  // afterwards.
  EXPECT_NEAR(w.gc->levelTime, paused - 1, 1e-3);
  // Play goes on: the solving tap completes the level.
  w.Tap(t[0]);
  EXPECT_TRUE(w.gc->IsComplete());
}

TEST(FlowLimits, ResumeOpensOnlyABoardThatIsNeitherSolvedNorLost) {
  struct Case {
    const char* name;
    bool scrambled;
    LevelType type;
    float time;
    int moves;
    bool ready;
  };
  // Only the limits of the level's own type count: NONE and TIME stay playable with 0 moves, while
  // MOVES and TIME_MOVES do not. A time of -0.01 is used because time is lost below zero, not at
  // it.
  const Case cases[] = {
      {"unsolved NONE", true, LevelType::NONE, 0, 0, true},
      {"unsolved TIME with time left", true, LevelType::TIME, 5, 0, true},
      {"TIME run out", true, LevelType::TIME, -0.01f, 0, false},
      {"MOVES run out", true, LevelType::MOVES, 0, 0, false},
      {"TIME_MOVES with moves run out", true, LevelType::TIME_MOVES, 5, 0, false},
      {"solved board", false, LevelType::NONE, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    World w(Player());
    auto t = w.Triangle();
    // Triangle() gives a solved board, and moving one tile off its home makes it unsolved. The
    // last case skips this.
    if (c.scrambled) w.Jump(t[0]);
    w.gc->levelType = c.type;
    w.gc->levelTime = c.time;
    w.gc->allowedMoves = c.moves;
    w.menu->ChangeMenu(static_cast<int>(MenuState::PAUSE));
    w.menu->BtnResume();
    EXPECT_EQ(w.gc->isReady, c.ready);
  }
  LogCapture log;
  World w(Player());
  w.menu->BtnResume();
  EXPECT_FALSE(w.gc->isReady) << "no board at all";
}

TEST(FlowLimits, IdleHandPointerOnlyAfterTheGuidedTutorial) {
  for (int tutorialDone : {1, 0}) {
    SCOPED_TRACE(tutorialDone);
    LogCapture log;
    auto prefs = Player();
    prefs["M_Tutorial_Key"] = tutorialDone;
    prefs["First_Time_Tutorial_Complete_Key"] = tutorialDone;
    World w(prefs);
    w.ShuffledTriangle();
    // The hand is due after about 300 idle frames, five seconds. Checking at 299 and 301 leaves a
    // frame on either side for rounding in the summed time.
    w.Step(299);
    EXPECT_FALSE(w.gc->StarthandMoveanim->ActiveSelf());
    w.Step(2);
    EXPECT_EQ(w.gc->StarthandMoveanim->ActiveSelf(), tutorialDone == 1);
    if (tutorialDone) {
      // A press hides the hand and sets the idle timer back to 0. It starts to grow again in the
      // frame of the release.
      w.E().QueuePointerDown({5, 5, 0});
      w.Step(1);
      EXPECT_FALSE(w.gc->StarthandMoveanim->ActiveSelf());
      EXPECT_EQ(w.gc->timer, 0);
      w.E().QueuePointerUp({5, 5, 0});
      w.Step(1);
      EXPECT_GT(w.gc->timer, 0);
    }
  }
}

TEST(FlowLimits, GlowFadeReachesFullOpacityAfterOneSecondAndStops) {
  LogCapture log;
  World w(Player());
  auto t = w.ShuffledTriangle();
  w.gc->lastLevel = 2;
  w.Tap(t[0]);
  // Looks at the tile that was not tapped, since the glow must reach the whole solved board and
  // not just the tile that finished it.
  SceneObject* face = t[1]->gameObject()->Child(0);
  EXPECT_EQ(face->sprite->sprite, w.gc->glowTileSprite);
  EXPECT_TRUE(w.gc->glowInTile);
  w.Step(30);
  // Half of the one-second fade. The tolerance of 0.05 equals three frames of fading, which leaves
  // room for frames spent inside the tap.
  EXPECT_NEAR(face->sprite->color.a, 0.5f, 0.05f);
  w.Step(40);
  EXPECT_FALSE(w.gc->glowInTile);
  EXPECT_EQ(face->sprite->color.a, 1.0f);
  // A fade still running would overwrite this value in the next frames, so finding it unchanged
  // proves that the update has stopped.
  face->sprite->color.a = 0.25f;
  w.Step(5);
  EXPECT_EQ(face->sprite->color.a, 0.25f) << "the fade no longer updates";
}

}  // namespace
