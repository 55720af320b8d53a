// What the end cards and the playing screen's lines say: which limit ran out, a skipped level,
// a tutorial level's card, the task line, and the move hint once the board is solved.
#include "FlowFixture.h"

namespace {

using flow::World;

// Each case spends just one limit. For TIME_MOVES, 0.05 seconds with 5 moves left must blame the
// time, and 100 seconds with 0 moves left must blame the moves.
TEST(FlowCards, GameOverSaysWhichLimitRanOut) {
  struct Case {
    LevelType type;
    float time;
    int moves;
    const char* said;
  };
  const Case cases[] = {
      {LevelType::TIME, 0.05f, 5, "Out of time!"},
      {LevelType::MOVES, 100, 0, "Out of moves!"},
      {LevelType::TIME_MOVES, 0.05f, 5, "Out of time!"},
      {LevelType::TIME_MOVES, 100, 0, "Out of moves!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said + std::string(" on ") + LevelTypeName(c.type));
    LogCapture log;
    World w(flow::PastTutorial(5, 100));
    w.ShuffledTriangle();
    // The limits are written after the board is laid and before the first step, so the game runs
    // on these values from the start.
    w.gc->levelType = c.type;
    w.gc->levelTime = c.time;
    w.gc->allowedMoves = c.moves;
    w.Step(90);
    EXPECT_EQ(w.menu->selectedMenu, MenuState::GAME_OVER);
    EXPECT_EQ(w.Text(w.gc->gameOverReason), c.said);
  }
}

TEST(FlowCards, ASkippedLevelsCardSaysSoAndShowsThePaidReward) {
  LogCapture log;
  World w(flow::PastTutorial(5, 100));
  w.ShuffledTriangle(2);
  w.gc->lastLevel = 5;
  w.gc->levelCost = 20;
  w.gc->rewardCoins = 25;
  // The skip is paid for and then rewarded: 100 coins less the cost of 20 plus the reward of 25
  // leaves 105, while the caption names only the reward, not the net gain of 5.
  w.gc->BtnUnlockLevel();
  w.Step(150);
  EXPECT_EQ(w.menu->selectedMenu, MenuState::LEVEL_COMPLETE);
  EXPECT_EQ(w.Text(World::At(w.menu->LvlComplete[0], "Title")), "Level skipped");
  EXPECT_EQ(w.Text(w.gc->MovesCountText), "The board was solved for you");
  EXPECT_FALSE(w.gc->ParticleEffect->ActiveSelf()) << "confetti over a skip";
  EXPECT_EQ(w.gc->Coins, 100 - 20 + 25);
  EXPECT_EQ(w.Text(w.CoinsCaption()), "+ 25 Coins");
  // The next board, solved by hand, counts its moves again.
  TileScript* t = w.OneFromSolved();
  w.gc->lastLevel = 5;
  w.Tap(t);
  // The same world goes on, so a mark left over from the skip would show here, in the count, in
  // the title or in the missing confetti.
  EXPECT_EQ(w.Text(w.gc->MovesCountText), "Your Moves: 1");
  w.Step(130);
  EXPECT_EQ(w.Text(World::At(w.menu->LvlComplete[0], "Title")), "Level Complete!");
  EXPECT_TRUE(w.gc->ParticleEffect->ActiveSelf()) << "a level solved by hand is celebrated";
}

// The two runs enter the tutorial differently: the first with empty preferences through
// M_TutorialStart, the replay with progress stored through TutorialStartAgain. Both must end on a
// card without level texts.
TEST(FlowCards, ATutorialCardShowsNoLevelNumberNorMovesAndTheHintGoes) {
  for (int replay : {0, 1}) {
    SCOPED_TRACE(replay ? "a replay of the tutorial" : "the first tutorial");
    LogCapture log;
    std::map<std::string, int> prefs = replay ? flow::PastTutorial(9, 100) : std::map<std::string, int>{};
    World w(prefs);
    if (replay) {
      w.gc->lastLevel = 8;
      w.gc->TutorialStartAgain();
    } else {
      w.gc->M_TutorialStart(1);
    }
    w.Step(1);
    auto t = w.ShuffledTriangle();
    // The hint is put up just before the solving tap, so the check after it shows that the solve
    // took the hint down.
    w.gc->HintPlacement();
    w.Tap(t[0]);
    EXPECT_FALSE(w.gc->hintObject->ActiveSelf()) << "the hint's arrows stay over the solved board";
    w.Step(150);
    ASSERT_EQ(w.menu->selectedMenu, MenuState::LEVEL_COMPLETE);
    ASSERT_FALSE(w.menu->LvlComplete[0]->ActiveSelf()) << "the card of a level, not of a tutorial";
    // ActiveInHierarchy also counts the parents: a text that is active itself but sits on a hidden
    // card is not seen, and that is what matters here.
    EXPECT_FALSE(w.gc->textLvltxt->ActiveInHierarchy()) << "a stray level number";
    EXPECT_FALSE(w.gc->MovesCountText->ActiveInHierarchy()) << "a count of moves";
  }
  // A level's card shows both.
  LogCapture log;
  World w(flow::PastTutorial(5, 100));
  TileScript* t = w.OneFromSolved();
  w.gc->lastLevel = 5;
  w.Tap(t);
  w.Step(150);
  ASSERT_EQ(w.menu->selectedMenu, MenuState::LEVEL_COMPLETE);
  // This is the counterpart of the tutorial runs: without it, their checks would also pass if the
  // two texts were never shown at all.
  EXPECT_TRUE(w.gc->textLvltxt->ActiveInHierarchy());
  EXPECT_TRUE(w.gc->MovesCountText->ActiveInHierarchy());
}

// The task line's visibility is checked one step after the texts change. The same line is first
// hidden as a repeat and then shown again, so hiding it must not be final.
TEST(FlowCards, TheTaskLineShowsOnlyWhatTheDescriptionDoesNotSay) {
  LogCapture log;
  World w(flow::PastTutorial(5, 100));
  w.menu->ChangeMenu(static_cast<int>(MenuState::IN_GAME));
  SetText(w.gc->levelDesc, "Arrange all tiles");
  SetText(w.gc->levelTask1, "Arrange all tiles");
  w.Step(1);
  EXPECT_FALSE(w.gc->levelTask1->ActiveSelf()) << "the same words twice";
  SetText(w.gc->levelDesc, "Arrange all tiles in 15 moves");
  SetText(w.gc->levelTask1, "Moves: 15");
  w.Step(1);
  EXPECT_TRUE(w.gc->levelTask1->ActiveSelf());
}

}  // namespace
