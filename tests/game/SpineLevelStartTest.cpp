// The road of a level from the play button or a level button to a board being built, the
// board's clearing, the hand-back after the shuffle and the delayed call.
#include <algorithm>
#include <climits>

#include "SpineSupport.h"
#include "aids/PowerUps.h"

namespace {

using Prefs = std::map<std::string, int>;
// Both marks are needed to count as past the tutorial. A run without them sends the play button to
// the tutorial's first level.
const Prefs kTutorialDone = {{"M_Tutorial_Key", 1}, {"First_Time_Tutorial_Complete_Key", 1}};

// base is taken by value, so shared constants such as kTutorialDone stay as they are. On a key
// found in both, the value from `more` wins.
Prefs With(Prefs base, const Prefs& more) {
  for (auto& [k, v] : more) base[k] = v;
  return base;
}

// A missing unlockedLevel counts as 1. Level 99 still starts, while 100 and above open the dialog
// for more games over the level selection.
TEST(SpinePlay, ThePlayButtonStartsTheHighestUnlockedLevelBelowTheLast) {
  const struct {
    std::optional<int> unlocked;
    bool starts;
    int level;
  } cases[] = {{std::nullopt, true, 1}, {1, true, 1}, {37, true, 37}, {99, true, 99},
               {100, false, 0},  // equal to MAX_LEVEL: less than, not less than or equal
               {101, false, 0}};
  for (auto c : cases) {
    SCOPED_TRACE(c.unlocked ? "unlockedLevel " + std::to_string(*c.unlocked) : "unlockedLevel missing");
    Prefs stored = kTutorialDone;
    // Stored before the scene is made, so that the start-up already sees the value.
    if (c.unlocked) stored["unlockedLevel"] = *c.unlocked;
    MainSceneRun run(stored);
    ASSERT_TRUE(run.Press("GameController.BtnPlay"));
    if (c.starts) {
      EXPECT_EQ(run.Menu(), MenuState::IN_GAME);
      EXPECT_EQ(run.gc().lastLevel, c.level);
      EXPECT_EQ(run.Text("levelTitle"), "Level " + std::to_string(c.level));
      EXPECT_FALSE(run.Shown("moreGamesDialog"));
    } else {
      EXPECT_EQ(run.Menu(), MenuState::LEVEL_SELECTION);
      EXPECT_TRUE(run.Shown("moreGamesDialog"));
      EXPECT_TRUE(run.Shown("levelSelection"));
      EXPECT_EQ(run.gc().lastLevel, 0) << "no level started";
      // A board is built over several frames, so the check waits half a second before it says that
      // none came.
      run.Frames(30);
      EXPECT_TRUE(run.gc().bgTiles.empty()) << "no board built";
    }
  }
}

// The run starts with nothing stored, as on a first launch.
TEST(SpinePlay, BeforeTheTutorialIsDoneThePlayButtonStartsItsFirstLevel) {
  MainSceneRun run;
  ASSERT_TRUE(run.Press("GameController.BtnPlay"));
  EXPECT_EQ(run.Prefs()["M_Tutorial_Lvl_Key"], 1);
  EXPECT_FALSE(run.Shown("moreGamesDialog"));
}

// The button shows when level >= unlockedLevel: with 5 unlocked, level 4 hides it and levels 5 and
// 6 show it. Called directly like this, a level above the unlocked one starts as well.
TEST(SpineLevelStart, TheSkipButtonShowsFromTheUnlockedLevelOn) {
  const struct {
    int unlocked, level;
    bool skip;
  } cases[] = {{5, 5, true}, {5, 4, false}, {5, 1, false}, {5, 6, true}, {1, 1, true}, {40, 39, false}, {40, 40, true}};
  for (auto c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " with unlockedLevel " + std::to_string(c.unlocked));
    MainSceneRun run(With(kTutorialDone, {{"unlockedLevel", c.unlocked}}));
    run.gc().BtnStartLevel(c.level, false);
    EXPECT_EQ(run.gc().btnSkipLevel->ActiveSelf(), c.skip);
    EXPECT_EQ(run.Menu(), MenuState::IN_GAME);
  }
}

// A TIME level sets only the time and a MOVES level only the moves. Level 42 gets 90 seconds and
// keeps the 7 moves left over, level 46 gets 15 moves and keeps the 42.5 seconds, and level 1
// clears both.
TEST(SpineLevelStart, TheLevelTextsFollowTheLevelType) {
  const struct {
    int level;
    LevelType type;
    std::string task1, desc;
    float time;
    int moves;
  } cases[] = {
      {1, LevelType::NONE, "Arrange all tiles", "Arrange all tiles", 0, 0},
      {42, LevelType::TIME, "", "Arrange all tiles in 90 seconds", 90, 7},
      {46, LevelType::MOVES, "", "Arrange all tiles in 15 moves", 42.5f, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    MainSceneRun run(kTutorialDone);
    GameController& gc = run.gc();
    // Left over from a level before: a NONE level clears both, the others set their own.
    gc.levelTime = 42.5f;
    gc.allowedMoves = 7;
    gc.BtnStartLevel(c.level, false);
    EXPECT_EQ(gc.levelType, c.type);
    EXPECT_EQ(gc.levelTime, c.time);
    EXPECT_EQ(gc.allowedMoves, c.moves);
    EXPECT_EQ(run.Text("levelTask1"), c.task1);
    EXPECT_EQ(run.Text("levelTask2"), "");
    EXPECT_EQ(run.Text("levelDesc"), c.desc);
    EXPECT_EQ(run.Text("levelTitle"), "Level " + std::to_string(c.level));
    EXPECT_EQ(gc.lastLevel, c.level);
    // The reward badge shows the reward when there is one.
    ASSERT_GT(gc.rewardCoins, 0);
    EXPECT_TRUE(gc.levelReward->ActiveSelf());
    EXPECT_EQ(GetText(gc.levelReward->Child(1)->Child(0)), std::to_string(gc.rewardCoins));
  }
}

// Compares stored values, menu, panels and board before and after the press. The message box is
// the one difference allowed.
TEST(SpineLevelStart, ALockedLevelFromTheLevelScreenChangesNothingButTheMessageBox) {
  MainSceneRun run(With(kTutorialDone, {{"unlockedLevel", 3}}));
  ASSERT_TRUE(run.Press("MenuController.ChangeMenu", 1));
  run.Seconds(2);  // the unlock animation of the level screen
  // The snapshots are taken after the animation has ended, so its own changes are not blamed on
  // the locked press.
  const Prefs before = run.Prefs();
  std::vector<std::string> shownBefore = run.ShownPanels();
  ASSERT_TRUE(run.Press("GameController.OnClicklevelFromLevelScreen", 5));
  EXPECT_TRUE(run.Shown("messageBox"));
  EXPECT_EQ(run.Text("txtMessage"), "Level 5 is locked!\nClear previous levels first.");
  EXPECT_EQ(run.Prefs(), before);
  EXPECT_EQ(run.Menu(), MenuState::LEVEL_SELECTION);
  EXPECT_EQ(run.gc().lastLevel, 0);
  std::vector<std::string> shownAfter = run.ShownPanels();
  // The message box is taken out of the second list, so the comparison covers every other panel,
  // both newly shown and newly hidden.
  shownAfter.erase(std::remove(shownAfter.begin(), shownAfter.end(), "messageBox"), shownAfter.end());
  EXPECT_EQ(shownAfter, shownBefore);
  run.Frames(30);
  EXPECT_TRUE(run.gc().bgTiles.empty());

  // An open level from the same screen starts.
  ASSERT_TRUE(run.Press("MenuController.CloseMessage"));
  ASSERT_TRUE(run.Press("GameController.OnClicklevelFromLevelScreen", 3));
  EXPECT_EQ(run.Menu(), MenuState::IN_GAME);
  EXPECT_EQ(run.gc().lastLevel, 3);
}

// The handler is called directly instead of through Press, so no pressed button is known. Level 5
// is refused when its button is pressed with 3 unlocked, but here the failed check only leaves a
// log line and the start goes on.
TEST(SpineLevelStart, WithoutAPressedButtonTheLockCheckIsLoggedAndTheLevelStarts) {
  MainSceneRun run(With(kTutorialDone, {{"unlockedLevel", 3}}));
  ASSERT_EQ(run.engine().LastPressed(), nullptr);
  LogCapture log;
  run.gc().OnClicklevelFromLevelScreen(5);
  EXPECT_TRUE(log.Contains("BtnStartLevel")) << log.All();
  EXPECT_EQ(run.gc().lastLevel, 5);
  EXPECT_EQ(run.Menu(), MenuState::IN_GAME);
}

// No level lies outside 1 to MAX_LEVEL: such a start is refused as a locked level is, from
// whichever path it comes.
TEST(SpineLevelStart, ALevelOutsideTheCampaignIsRefusedLikeALockedOne) {
  MainSceneRun run(With(kTutorialDone, {{"unlockedLevel", 3}}));
  const int maxLevel = run.gc().MAX_LEVEL;
  // The two extreme values would catch a range check that adds to or subtracts from the level and
  // overflows. All values run in one scene, so each refusal must leave it fit for the next.
  for (int level : {0, -1, maxLevel + 1, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(level);
    LogCapture log;
    const auto before = run.Prefs();
    run.gc().BtnStartLevel(level, false);
    run.Frames(5);
    EXPECT_TRUE(log.Contains("level " + std::to_string(level) + " is outside")) << log.All();
    EXPECT_TRUE(run.Shown("messageBox"));
    EXPECT_EQ(run.Text("txtMessage"), "Level " + std::to_string(level) + " is locked!\nClear previous levels first.");
    EXPECT_EQ(run.gc().lastLevel, 0);
    EXPECT_EQ(run.Menu(), MenuState::MAIN);
    EXPECT_EQ(run.Prefs(), before);
    EXPECT_TRUE(run.gc().bgTiles.empty());
  }
  // The edges themselves start.
  run.gc().BtnStartLevel(maxLevel, false);
  // The range includes both ends, so MAX_LEVEL itself is a level that can start.
  EXPECT_EQ(run.gc().lastLevel, maxLevel);
  EXPECT_EQ(run.Menu(), MenuState::IN_GAME);
}

TEST(SpineLevelStart, AStartClearsTheOldBoardAndItsDialogs) {
  MainSceneRun run(kTutorialDone);
  GameController& gc = run.gc();
  gc.BtnStartLevel(1, false);
  run.Seconds(5);  // the board is built one cell per step
  ASSERT_FALSE(gc.bgTiles.empty());
  // An ObjRef tests false once its object is destroyed. The references are copied because the
  // start empties the controller's own lists.
  std::vector<ObjRef> old;
  for (auto* list : {&gc.tiles, &gc.fixedTiles, &gc.bgTiles}) old.insert(old.end(), list->begin(), list->end());
  // The widgets are opened by hand, so finding them closed afterwards proves that the start closed
  // them.
  gc.levelSkipDialog->SetActive(true);
  gc.earnCoinsDialog->SetActive(true);
  gc.hintObject->SetActive(true);
  gc.BtnStartLevel(2, false);
  EXPECT_FALSE(gc.levelSkipDialog->ActiveSelf());
  EXPECT_FALSE(gc.earnCoinsDialog->ActiveSelf());
  EXPECT_FALSE(gc.hintObject->ActiveSelf());
  EXPECT_EQ(gc.lastLevel, 2);
  // Destroyed objects live on until the end of the frame, so the references can be tested only
  // after one has passed.
  run.Frames(1);
  for (auto& r : old) EXPECT_FALSE(r) << "every object of the old board is destroyed";
}

// Starts level 13, a board with a stone, and waits until it is built (one cell per step).
void BuildStoneLevel(MainSceneRun& run) {
  run.gc().BtnStartLevel(13, false);
  run.Seconds(5);
  // A fatal check in a helper leaves only the helper. Callers wrap it in ASSERT_NO_FATAL_FAILURE
  // so that they stop too and do not read empty lists.
  ASSERT_FALSE(run.gc().tiles.empty());
  ASSERT_FALSE(run.gc().fixedTiles.empty());
}

TEST(SpineLevelStart, CleanSceneEmptiesTheListsAndHidesTheWidgets) {
  MainSceneRun run(kTutorialDone);
  GameController& gc = run.gc();
  ASSERT_NO_FATAL_FAILURE(BuildStoneLevel(run));
  ASSERT_FALSE(gc.bgTiles.empty());
  // The widget to show or hide is two levels above its text label.
  SceneObject* hammer = gc.powerUps->stoneBreakerTxt->Parent()->Parent();
  SceneObject* portal = gc.powerUps->portalTxt->Parent()->Parent();
  hammer->SetActive(true);
  portal->SetActive(true);
  // Taken while the lists still have entries; after CleanScene there is no other way to reach
  // these objects.
  ObjRef aTile = gc.tiles.front(), aStone = gc.fixedTiles.front(), aCell = gc.bgTiles.front();
  gc.CleanScene();
  EXPECT_TRUE(gc.tiles.empty());
  EXPECT_TRUE(gc.fixedTiles.empty());
  EXPECT_TRUE(gc.bgTiles.empty());
  EXPECT_FALSE(hammer->ActiveSelf());
  EXPECT_FALSE(portal->ActiveSelf());
  EXPECT_FALSE(gc.hintObject->ActiveSelf());
  EXPECT_TRUE(aTile) << "destruction waits for the end of the frame";
  run.Frames(1);
  EXPECT_FALSE(aTile);
  EXPECT_FALSE(aStone);
  EXPECT_FALSE(aCell);
}

// The hammer follows the board: it shows when a stone is present, even on level 1. The portal
// follows the level: hidden on 3, shown from 4. Showing a widget raises its stored key from
// missing or 0 to 1; a hidden one leaves its key alone.
TEST(SpineAfterLoading, ThePowerUpWidgetsFollowTheLevelAndTheBoard) {
  const struct {
    int lastLevel;
    bool stone;
    Prefs stored;
    bool hammer, portal;
    std::optional<int> hammerKey, portalKey;  // stored afterwards (nullopt: never written)
  } cases[] = {
      {3, false, {}, false, false, std::nullopt, std::nullopt},
      {4, false, {}, false, true, std::nullopt, 1},
      {4, true, {}, true, true, 1, 1},
      {1, true, {}, true, false, 1, std::nullopt},
      {10, true, {{"HammerActiveKey", 1}, {"PortalActiveKey", 1}}, true, true, 1, 1},
      {10, false, {{"HammerActiveKey", 3}, {"PortalActiveKey", 2}}, false, true, 3, 2},  // only 0 is raised to 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("lastLevel " + std::to_string(c.lastLevel) + (c.stone ? " with a stone" : " without stones"));
    MainSceneRun run(With(kTutorialDone, c.stored));
    GameController& gc = run.gc();
    gc.lastLevel = c.lastLevel;
    // An object with the tag "stone" is enough to count as a stone, so no board has to be built.
    if (c.stone) run.engine().Create("Stone")->tag = "stone";
    size_t writesBefore = run.recording()->writes.size();
    gc.AfterLoadingLevel();
    EXPECT_EQ(gc.powerUps->stoneBreakerTxt->Parent()->Parent()->ActiveSelf(), c.hammer);
    EXPECT_EQ(gc.powerUps->portalTxt->Parent()->Parent()->ActiveSelf(), c.portal);
    Prefs p = run.Prefs();
    // count comes first because p[k] would insert a missing key as 0, and "never written" could
    // not be told from a stored 0.
    auto stored = [&](const char* k) { return p.count(k) ? std::optional<int>(p[k]) : std::nullopt; };
    EXPECT_EQ(stored("HammerActiveKey"), c.hammerKey);
    EXPECT_EQ(stored("PortalActiveKey"), c.portalKey);
    // A key already set is not written again.
    const auto& w = run.recording()->writes;
    for (const char* k : {"HammerActiveKey", "PortalActiveKey"})
      if (c.stored.count(k)) {
        // Counting starts behind the writes made during start-up. The value alone would not show a
        // key rewritten with the same number.
        EXPECT_EQ(std::count(w.begin() + static_cast<long>(writesBefore), w.end(), k), 0) << k;
      }
  }
}

// The delay is counted in frames at 60 a second, so 0.1 s is 6 frames.
TEST(SpineDelayedCall, RunsItsCallbackOnceAfterItsDelay) {
  const struct {
    float delay;
    uint64_t frames;
  } cases[] = {{1, 60}, {2, 120}, {0.1f, 6}};
  for (auto c : cases) {
    SCOPED_TRACE(c.delay);
    MainSceneRun run;
    std::vector<uint64_t> ran;
    // Frames are counted from the call, since the scene may have run some already.
    const uint64_t start = run.engine().FrameCount();
    run.gc().CallFunctionWithDelay([&] { ran.push_back(run.engine().FrameCount() - start); }, c.delay);
    // Runs for twice the delay, so a callback that fires again would add a second entry and fail
    // the comparison.
    run.Frames(static_cast<int>(c.frames) * 2);
    EXPECT_EQ(ran, (std::vector<uint64_t>{c.frames}));
  }
}

TEST(SpineEffects, TheExplosionThrowsTilesButNotStones) {
  MainSceneRun run(kTutorialDone);
  GameController& gc = run.gc();
  ASSERT_NO_FATAL_FAILURE(BuildStoneLevel(run));
  // Set by hand, so the false below can only come from ExplodeEffect.
  gc.isReady = true;
  // Start positions are kept by index and matched with the same index later, which relies on the
  // effect neither removing nor reordering the objects.
  std::vector<Vec3> tileStart, stoneStart;
  for (auto& t : gc.tiles) tileStart.push_back(t->Position());
  for (auto& s : gc.fixedTiles) stoneStart.push_back(s->Position());
  gc.ExplodeEffect();
  EXPECT_FALSE(gc.isReady);
  run.Seconds(3);
  // After 3 s each tile must be more than 5 units below its start, so a small shake would not
  // pass.
  for (size_t i = 0; i < gc.tiles.size(); ++i) EXPECT_LT(gc.tiles[i]->Position().y, tileStart[i].y - 5) << "tile " << i;
  // Compared exactly, without a tolerance: a stone must not move at all.
  for (size_t i = 0; i < gc.fixedTiles.size(); ++i) EXPECT_EQ(gc.fixedTiles[i]->Position(), stoneStart[i]);
}

}  // namespace
