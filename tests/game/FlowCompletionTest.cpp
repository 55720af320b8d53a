// A solved board: reward, unlock, move records, the level-complete screen, the rate prompt,
// interstitial pacing, and the next-level, replay and quit buttons.
#include <climits>

#include "FlowFixture.h"
#include "platform/StoreTestSupport.h"

namespace {

using flow::World;

using flow::Rec;
const char* const kPath = flow::kRecordsPath;

// Builds the expected records file, with bests[i] belonging to level i + 1. Newlines stand between
// records and not after the last, and an empty list gives an empty string; the tests compare
// bytes, so this matters.
std::string File(const std::vector<int>& bests) {
  std::string s;
  for (size_t i = 0; i < bests.size(); ++i) s += (i ? "\n" : "") + Rec(static_cast<int>(i) + 1, bests[i]);
  return s;
}

// A player past the tutorial with `unlocked` as the frontier and these bests on file.
std::map<std::string, int> Player(int unlocked, int records) {
  // The record count should match the file a test supplies, as with four bests and a count of 4.
  // Being rated keeps the rate prompt closed, so a test of the prompt must override it.
  return {{"M_Tutorial_Key", 1},   {"First_Time_Tutorial_Complete_Key", 1}, {"unlockedLevel", unlocked},
          {"LevelCountKey", records}, {"WriteFileFirstTime", records > 0},   {"FileCheckKey", 1},
          {"firstLoad", 1},          {"myCoins", 100},                         {"rated", 1}};
}

// Solves level `level` with `moves` moves (the last of them the tap that solves it).
void Solve(World& w, int level, int moves, int reward = 0) {
  // The board is one tap short of solved and the counter starts one lower, so 12 moves means 11
  // set here plus the tap. Level and reward must be set before the tap, because the completion
  // runs within it: callers read its results without a step.
  TileScript* t = w.OneFromSolved();
  w.gc->lastLevel = level;
  w.gc->rewardCoins = reward;
  w.gc->MoveCount = moves - 1;
  w.Tap(t);
}

// The count goes down from 7 to 6 even where the level type has no move limit, and the board stays
// ready for the next tap.
TEST(FlowCompletion, SlideThatDoesNotSolveLowersTheMoveLimitOnEveryLevelType) {
  for (LevelType type : {LevelType::NONE, LevelType::TIME, LevelType::MOVES, LevelType::TIME_MOVES}) {
    SCOPED_TRACE(LevelTypeName(type));
    World w(Player(1, 0));
    auto t = w.ShuffledTriangle();
    w.gc->levelType = type;
    w.gc->levelTime = 100;
    w.gc->allowedMoves = 7;
    w.Tap(t[1]);
    EXPECT_EQ(w.gc->allowedMoves, 6);
    EXPECT_TRUE(w.gc->isReady);
    EXPECT_EQ(w.gc->MoveCount, 1);
  }
}

// Level 5 is both the frontier and the first level without a record, so one solve must move the
// frontier to 6, append a fifth line and pay 100 + 15 coins.
TEST(FlowCompletion, FrontierSolveUnlocksTheNextLevelAndAppendsItsRecord) {
  World w(Player(5, 4), {{kPath, File({30, 31, 32, 33})}});
  Solve(w, 5, 12, 15);
  EXPECT_FALSE(w.gc->isReady);
  EXPECT_EQ(w.Prefs().GetInt("unlockedLevel"), 6);
  EXPECT_EQ(w.Prefs().GetInt("LevelCountKey"), 5);
  EXPECT_EQ(ReadBytes(w.dir / kPath), File({30, 31, 32, 33, 12}));
  EXPECT_EQ(w.gc->moves, (std::vector<int>{30, 31, 32, 33, 12}));
  EXPECT_EQ(w.Text(w.gc->MovesCountText), "Your Moves: 12");
  EXPECT_EQ(w.Text(w.gc->textLvltxt), "5");
  EXPECT_EQ(w.gc->Coins, 115);
  EXPECT_EQ(w.Prefs().GetInt("myCoins"), 115);
  EXPECT_EQ(w.Text(w.CoinsCaption()), "+ 15 Coins");
  EXPECT_TRUE(w.gc->levelSetParticleEffect->ActiveSelf());
  // The level button of 6 drops its lock at once.
  EXPECT_FALSE(w.Lock(6)->ActiveSelf());
  // Level 7 stays locked, so the solve opens one level and no more.
  EXPECT_TRUE(w.Lock(7)->ActiveSelf());
  // The level-complete screen opens 2 seconds after the solve; the effect goes 3 seconds later.
  w.Step(110);
  // 110 steps fall just short of the two seconds and 125 just past them, so the pair brackets the
  // moment the screen opens.
  EXPECT_EQ(w.menu->selectedMenu, MenuState::IN_GAME);
  w.Step(15);
  EXPECT_EQ(w.menu->selectedMenu, MenuState::LEVEL_COMPLETE);
  EXPECT_TRUE(w.gc->coinsAnimation->ActiveSelf());
  EXPECT_TRUE(w.gc->ParticleEffect->ActiveSelf());
  EXPECT_FALSE(w.gc->levelSetParticleEffect->ActiveSelf());
  // This makes 310 steps since the solve, just past the five seconds after which the effect is
  // gone.
  w.Step(185);
  EXPECT_FALSE(w.gc->ParticleEffect->ActiveSelf());
}

// Level 3 has a stored best of 20. Only 15 beats it and rewrites the third record; 25 and the
// equal 20 leave the file as it was and show the other text.
TEST(FlowCompletion, ReplayIsComparedWithTheStoredBest) {
  struct Case {
    int moves;
    std::string text;
    std::vector<int> bests;
  };
  const Case cases[] = {
      {15, " Previouse Best: 20\n Current Best: 15", {14, 9, 15, 8}},
      {25, "Your current Moves: 25\n Previouse Best: 20", {14, 9, 20, 8}},
      {20, "Your current Moves: 20\n Previouse Best: 20", {14, 9, 20, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moves);
    LogCapture log;
    World w(Player(5, 4), {{kPath, File({14, 9, 20, 8})}});
    Solve(w, 3, c.moves);
    EXPECT_EQ(w.Text(w.gc->MovesCountText), c.text);
    EXPECT_EQ(ReadBytes(w.dir / kPath), File(c.bests));
    // The list in memory and the file must agree after each replay, or the next comparison would
    // use a different best from the one stored.
    EXPECT_EQ(w.gc->moves, c.bests);
    EXPECT_EQ(w.Prefs().GetInt("unlockedLevel"), 5) << "a replay never moves the frontier";
    EXPECT_EQ(w.Prefs().GetInt("LevelCountKey"), 4);
  }
}

// The frontier is 6, so these are replays, yet the level has no best to compare with. The count is
// shown as for a first solve, and the record is added without touching the frontier.
TEST(FlowCompletion, ReplayWithoutAStoredBestShowsTheCountAndStoresItWhenItCan) {
  struct Case {
    const char* name;
    int records;
    int level;
    std::vector<int> expected;  // 0: no best
    std::string expectedFile;
  };
  // A level skipped over in the records gets a line without attributes, which keeps later levels
  // in their places; in memory its best is 0.
  const std::string gap = R"({"level":3,"_attributes":[]})";
  const Case cases[] = {
      {"the level's record is the next one", 2, 3, {14, 9, 17}, File({14, 9, 17})},
      {"a gap before the level: the gap holds no best, the level's own line its best", 2, 4, {14, 9, 0, 17},
       File({14, 9}) + "\n" + gap + "\n" + Rec(4, 17)},
      {"no records at all, level 1", 0, 1, {17}, File({17})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    // The file is built to match the stored record count, which is either 2 or 0 in these cases.
    std::vector<int> file(c.records == 2 ? std::vector<int>{14, 9} : std::vector<int>{});
    World w(Player(6, c.records), {{kPath, File(file)}});
    Solve(w, c.level, 17);
    EXPECT_EQ(w.Text(w.gc->MovesCountText), "Your Moves: 17");
    EXPECT_EQ(w.gc->moves, c.expected);
    EXPECT_EQ(ReadBytes(w.dir / kPath), c.expectedFile);
    // The gap counts as a record too: solving level 4 with two records on file gives a count of 4,
    // not 3.
    EXPECT_EQ(w.Prefs().GetInt("LevelCountKey"), static_cast<int>(c.expected.size()));
    EXPECT_EQ(w.Prefs().GetInt("unlockedLevel"), 6);
  }
}

// Stored values are brought into their ranges at start-up, and a reward or an unlock at the
// top of a range stays there instead of wrapping round.
TEST(FlowCompletion, StoredValuesAreClampedAtStartAndStayInRangeThroughASolve) {
  struct Case {
    const char* name;
    std::map<std::string, int> stored;
    int level;
    int coinsAtStart, coinsAfter, unlockedAfter;
  };
  const int top = 1000000000;
  // A temporary world is made just to read the last level's number; the value is copied before
  // that world is destroyed.
  const int last = World().gc->MAX_LEVEL;
  // With a reward of 50, top - 10 would pass the top and must stop there, while -40 is first
  // raised to 0 and so ends at 50. The unlocked level may go one past the last, and no further.
  const Case cases[] = {
      {"coins at the int limit", {{"myCoins", INT_MAX}, {"unlockedLevel", 3}}, 3, top, top, 4},
      {"coins just under the top", {{"myCoins", top - 10}, {"unlockedLevel", 3}}, 3, top - 10, top, 4},
      {"negative coins", {{"myCoins", -40}, {"unlockedLevel", 3}}, 3, 0, 50, 4},
      {"unlocked level far below 1", {{"unlockedLevel", -122}}, 1, 100, 150, 2},
      {"the last level solved", {{"unlockedLevel", last}}, last, 100, 150, last + 1},
      {"unlocked level far beyond the last", {{"unlockedLevel", INT_MAX}}, last, 100, 150, last + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    auto prefs = Player(1, 0);
    // Assignment overrides the defaults from Player, which already holds these keys; an insert
    // would leave the old values standing.
    for (auto& [k, v] : c.stored) prefs[k] = v;
    World w(prefs);
    // Checked before the solve, so the start-up alone must have corrected the stored value, and
    // the game must hold the same number.
    EXPECT_EQ(w.Prefs().GetInt("myCoins"), c.coinsAtStart);
    EXPECT_EQ(w.gc->Coins, c.coinsAtStart);
    Solve(w, c.level, 12, 50);
    EXPECT_EQ(w.gc->Coins, c.coinsAfter);
    EXPECT_EQ(w.Prefs().GetInt("myCoins"), c.coinsAfter);
    EXPECT_EQ(w.Prefs().GetInt("unlockedLevel"), c.unlockedAfter);
  }
}

// Counts matching lines, not matches: a line that contains the text twice adds one.
int Count(const LogCapture& log, const std::string& part) {
  int n = 0;
  for (auto& l : log.lines)
    if (l.find(part) != std::string::npos) ++n;
  return n;
}

// The reward is the only lasting gain: 100 + 10 coins, with the frontier, the record count, the
// file and the advert pacing left as they were.
TEST(FlowCompletion, TutorialLevelPaysButUnlocksAndRecordsNothing) {
  LogCapture log;
  auto prefs = Player(1, 0);
  prefs["M_Tutorial_Key"] = 0;
  prefs["First_Time_Tutorial_Complete_Key"] = 0;
  prefs["M_Tutorial_Lvl_Key"] = 1;
  World w(prefs);
  // Adverts are made ready so that the absence of an interstitial below comes from the tutorial
  // and not from an empty network.
  w.House().SetFillAll(HouseAdNetwork::Fill::Ready);
  Solve(w, 0, 1, 10);
  EXPECT_EQ(w.gc->Coins, 110);
  EXPECT_EQ(w.Prefs().GetInt("unlockedLevel"), 1);
  EXPECT_EQ(w.Prefs().GetInt("LevelCountKey"), 0);
  EXPECT_EQ(ReadBytes(w.dir / kPath), "");
  EXPECT_EQ(w.gc->insterstitialAdsIndex, 0);
  EXPECT_EQ(Count(log, "Custom ads : "), 0) << "no interstitial was asked for";
  EXPECT_EQ(w.Text(w.gc->MovesCountText), "");
  // The level-complete display still runs, with the first tutorial panel.
  w.Step(125);
  EXPECT_EQ(w.menu->selectedMenu, MenuState::LEVEL_COMPLETE);
  EXPECT_TRUE(w.menu->LvlComplete[1]->ActiveSelf());
  EXPECT_FALSE(w.menu->LvlComplete[0]->ActiveSelf());
}

// The counter rises to 2, and the third solve asks for an advert. If one is shown, the counter
// returns to 0; if not, it stays at 2, so the next solve asks again.
TEST(FlowCompletion, EveryThirdSolvedLevelShowsAnInterstitialWhenOneIsReady) {
  struct Case {
    bool ready;
    std::vector<int> shownAfter;   // interstitials shown after each solve
    std::vector<int> indexAfter;   // the pacing counter after each solve
  };
  const Case cases[] = {
      {true, {0, 0, 1, 1, 1, 2}, {1, 2, 0, 1, 2, 0}},
      {false, {0, 0, 0, 0, 0, 0}, {1, 2, 2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ready);
    LogCapture log;
    World w(Player(20, 0));
    w.House().SetFillAll(c.ready ? HouseAdNetwork::Fill::Ready : HouseAdNetwork::Fill::Empty);
    for (size_t i = 0; i < c.shownAfter.size(); ++i) {
      Solve(w, 3, 5);
      // Each show moves the rotation on by one.
      EXPECT_EQ(w.ads->CurrentInterstitialIndex, c.shownAfter[i]) << "solve " << i + 1;
      EXPECT_EQ(w.gc->insterstitialAdsIndex, c.indexAfter[i]) << "solve " << i + 1;
      // The card is closed after each solve, so a shown advert is over before the next solve
      // begins.
      w.House().EndCard(HouseAdNetwork::End::Closed);
    }
    // Without an advert every solve from the third on asks again.
    if (!c.ready) {
      // Six solves, of which the third to the sixth ask, give four failed searches.
      EXPECT_EQ(Count(log, "Custom ads : Applovin Failed searching for plaza"), 4);
    }
  }
}

// Start-up adds one to the stored count, so 2, 5 and 8 become runs 3, 6 and 9 and show the prompt,
// while 3 and 4 become 4 and 5 and do not. Being rated, or askForRate being off, keeps it closed
// even on run 3.
TEST(FlowCompletion, RatePromptOpensWithTheLevelCompleteScreenOnEveryThirdRun) {
  struct Case {
    int storedPlayCount;  // before this run's start-up adds one
    int rated;
    bool askForRate;
    bool shown;
  };
  const Case cases[] = {
      {2, 0, true, true}, {5, 0, true, true}, {8, 0, true, true},  {3, 0, true, false},
      {4, 0, true, false}, {2, 1, true, false}, {2, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("playCount " + std::to_string(c.storedPlayCount + 1) + " rated " + std::to_string(c.rated));
    LogCapture log;
    auto prefs = Player(5, 0);
    prefs["playCount"] = c.storedPlayCount;
    prefs["rated"] = c.rated;
    World w(prefs);
    EXPECT_FALSE(w.gc->rateDialog->ActiveSelf());
    // Set on the running game after start-up and before the solve, so the value under test is the
    // one in force when the prompt is decided.
    w.gc->askForRate = c.askForRate;
    Solve(w, 2, 5);
    w.Step(110);
    EXPECT_FALSE(w.gc->rateDialog->ActiveSelf()) << "not before the level-complete screen";
    w.Step(15);
    EXPECT_EQ(w.gc->rateDialog->ActiveSelf(), c.shown);
  }
}

// Next adds one to the level last played, so 99 starts 100. After 100 nothing follows: the dialog
// opens over the level selection and lastLevel stays at 100.
TEST(FlowCompletion, NextLevelStartsTheFollowingLevelOrShowsMoreGamesPastTheLast) {
  struct Case {
    int lastLevel;
    int settingTutorial;
    bool moreGames;
    int startedLevel;
  };
  const Case cases[] = {
      {99, 0, false, 100},
      {100, 0, true, 100},
      // A tutorial replay cut short in an earlier run is over when the game starts again, so
      // Next goes on instead of starting the same level for ever.
      {12, 1, false, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastLevel);
    LogCapture log;
    // With 101 unlocked, one past the last level, a locked level cannot be what stops Next.
    auto prefs = Player(101, 0);
    prefs["settingBtnTutorial_Key"] = c.settingTutorial;
    World w(prefs);
    w.gc->lastLevel = c.lastLevel;
    w.menu->ChangeMenu(static_cast<int>(MenuState::LEVEL_COMPLETE));
    w.gc->BtnNextLevel();
    EXPECT_EQ(w.gc->moreGamesDialog->ActiveSelf(), c.moreGames);
    EXPECT_EQ(w.menu->selectedMenu, c.moreGames ? MenuState::LEVEL_SELECTION : MenuState::IN_GAME);
    EXPECT_EQ(w.gc->lastLevel, c.startedLevel);
    if (!c.moreGames) {
      EXPECT_EQ(w.Text(w.gc->levelTitle), "Level " + std::to_string(c.startedLevel));
    }
  }
}

TEST(FlowCompletion, ReplayAndExitButtons) {
  LogCapture log;
  World w(Player(8, 0));
  w.gc->lastLevel = 4;
  w.menu->ChangeMenu(static_cast<int>(MenuState::GAME_OVER));
  w.gc->BtnReaload();
  // Replay must start the same level without moving on, which both lastLevel and the title show.
  EXPECT_EQ(w.gc->lastLevel, 4);
  EXPECT_EQ(w.menu->selectedMenu, MenuState::IN_GAME);
  EXPECT_EQ(w.Text(w.gc->levelTitle), "Level 4");
  // Checked before BtnExit as well as after it, so the request to quit is known to come from that
  // button. It is only a flag here, and the test process runs on.
  EXPECT_FALSE(w.E().App().quitRequested);
  w.gc->BtnExit();
  EXPECT_TRUE(w.E().App().quitRequested);
}

// Asking has a side effect: in these cases isReady ends up as the opposite of the answer, so a
// call to IsComplete also opens or closes the board to play. An empty board counts as complete,
// having no tile out of place.
TEST(FlowCompletion, IsCompleteJudgesTargetsAndSetsReadiness) {
  World w(Player(1, 0));
  EXPECT_TRUE(w.gc->IsComplete()) << "an empty board";
  EXPECT_FALSE(w.gc->isReady);
  auto t = w.Triangle();
  EXPECT_TRUE(w.gc->IsComplete());
  w.Jump(t[1]);
  // No step passes after the jump, so the answer does not wait for any movement on the screen.
  EXPECT_FALSE(w.gc->IsComplete());
  EXPECT_TRUE(w.gc->isReady);
}

}  // namespace
