// Screens: the back key in every state with dialogs open, the game-over panel, and the level
// list's scroll, marker and unlock animation.
#include "FlowFixture.h"

namespace {

using flow::World;

// Both tutorials count as done, so unlocked alone decides which level buttons are open. Tests that
// need the tutorial state overwrite those two keys.
std::map<std::string, int> Player(int unlocked) {
  return {{"M_Tutorial_Key", 1}, {"First_Time_Tutorial_Complete_Key", 1}, {"unlockedLevel", unlocked},
          {"FileCheckKey", 1},   {"firstLoad", 1}};
}

TEST(FlowMenus, BackKeyClosesOneDialogOrStepsBack) {
  enum Dialog { None, Daily, Earn, Skip, More, Message, Quit };
  struct Case {
    MenuState state;
    std::vector<Dialog> open;
    Dialog closed;
    MenuState after;
    bool quits;
  };
  const Case cases[] = {
      {MenuState::MAIN, {Message}, Message, MenuState::MAIN, false},
      {MenuState::MAIN, {}, None, MenuState::MAIN, false},
      {MenuState::MAIN, {Quit}, Quit, MenuState::MAIN, false},
      {MenuState::MAIN, {Skip, Daily}, Daily, MenuState::MAIN, false},
      {MenuState::IN_GAME, {Skip, More}, Skip, MenuState::IN_GAME, false},
      {MenuState::IN_GAME, {More, Earn, Message}, Earn, MenuState::IN_GAME, false},
      {MenuState::IN_GAME, {}, None, MenuState::LEVEL_SELECTION, false},
      {MenuState::LEVEL_SELECTION, {More}, More, MenuState::LEVEL_SELECTION, false},
      {MenuState::LEVEL_SELECTION, {}, None, MenuState::MAIN, false},
      {MenuState::PAUSE, {}, None, MenuState::PAUSE, false},
      {MenuState::PAUSE, {Message}, Message, MenuState::PAUSE, false},
      {MenuState::LEVEL_COMPLETE, {}, None, MenuState::LEVEL_COMPLETE, false},
      {MenuState::GAME_OVER, {Skip}, Skip, MenuState::GAME_OVER, false},
      {MenuState::GAME_OVER, {}, None, MenuState::GAME_OVER, false},
      {MenuState::TUTORIAL_COMPLETE, {}, None, MenuState::TUTORIAL_COMPLETE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(MenuStateName(c.state) + " with " + std::to_string(c.open.size()) + " dialogs");
    LogCapture log;
    World w(Player(3));
    auto dialog = [&](Dialog d) -> SceneObject* {
      switch (d) {
        case Daily: return w.gc->dailyRewardDialog;
        case Earn: return w.gc->earnCoinsDialog;
        case Skip: return w.gc->levelSkipDialog;
        case More: return w.gc->moreGamesDialog;
        case Message: return w.messageBox;
        case Quit: return w.menu->quitDialog;
        case None: return nullptr;
      }
      return nullptr;
    };
    auto t = w.Triangle();
    w.menu->ChangeMenu(static_cast<int>(c.state));
    for (Dialog d : c.open) dialog(d)->SetActive(true);
    w.E().QueueBack();
    w.Step(1);
    EXPECT_EQ(w.menu->selectedMenu, c.after);
    EXPECT_EQ(w.E().App().quitRequested, c.quits);
    // The main menu asks before it lets the game go, and only when the key closed nothing else.
    EXPECT_EQ(w.menu->quitDialog->ActiveSelf(), c.state == MenuState::MAIN && c.open.empty());
    for (Dialog d : c.open) EXPECT_EQ(dialog(d)->ActiveSelf(), d != c.closed) << "dialog " << d;
    // Leaving a level by the back key clears its board.
    bool cleared = c.state == MenuState::IN_GAME && c.open.empty();
    EXPECT_EQ(w.gc->tiles.empty(), cleared);
    if (c.after == MenuState::MAIN) {
      EXPECT_FALSE(w.gc->BackBtnFinal->ActiveSelf());
    }
  }
}

TEST(FlowMenus, BackKeyInMainAsksBeforeQuittingOnceTheMessageBoxIsClosed) {
  LogCapture log;
  World w(Player(3));
  w.menu->ShowMessage("Level 7 is locked!\nClear previous levels first.");
  w.E().QueueBack();
  w.Step(1);
  EXPECT_FALSE(w.messageBox->ActiveSelf());
  EXPECT_FALSE(w.menu->quitDialog->ActiveSelf()) << "one press, one thing closed or opened";
  // The question, and "Stay" keeps the game on the main menu.
  w.E().QueueBack();
  w.Step(1);
  ASSERT_TRUE(w.menu->quitDialog->ActiveSelf());
  EXPECT_EQ(w.Text(World::At(w.menu->quitDialog, "Panel/Text")), "Quit Tessaro?");
  w.Press(World::At(w.menu->quitDialog, "Panel/BtnStay"));
  EXPECT_FALSE(w.menu->quitDialog->ActiveSelf());
  EXPECT_FALSE(w.E().App().quitRequested);
  EXPECT_EQ(w.menu->selectedMenu, MenuState::MAIN);
  // Asked again, "Quit" closes the game.
  w.E().QueueBack();
  w.Step(1);
  w.Press(World::At(w.menu->quitDialog, "Panel/BtnQuit"));
  EXPECT_TRUE(w.E().App().quitRequested);
}

TEST(FlowMenus, ChangeMenuShowsTheStatesPanelsTheGameOverPanelAndTheBackButton) {
  for (int tutorialDone : {0, 1}) {
    LogCapture log;
    auto prefs = Player(3);
    prefs["M_Tutorial_Key"] = tutorialDone;
    prefs["First_Time_Tutorial_Complete_Key"] = tutorialDone;
    World w(prefs);
    // One World passes through all the states in turn, so each change must also hide the panel of
    // the state before it.
    for (int s = 0; s <= 7; ++s) {
      SCOPED_TRACE(s);
      w.menu->ChangeMenu(s);
      for (auto& [state, panel] : w.panels) EXPECT_EQ(panel->ActiveSelf(), static_cast<int>(state) == s);
      EXPECT_EQ(w.menu->GameoverMenu->ActiveSelf(), s == 5);
      // One back button serves both controllers; in a level it shows only after the tutorial.
      ASSERT_EQ(w.menu->BackbtnFinal, w.gc->BackBtnFinal);
      // State 0 is the main screen, which has nothing to go back to, and state 3 is a level. So
      // with the tutorial unfinished the button is hidden in 0 and 3, and with it finished only in
      // 0.
      EXPECT_EQ(w.gc->BackBtnFinal->ActiveSelf(), s != 0 && (s != 3 || tutorialDone == 1));
    }
  }
}

TEST(FlowMenus, LevelListScrollsMarksAndUnlocks) {
  // The scene has 100 levels, four to a row: the first three rows fit the view's top half.
  struct Case {
    int u;
    const char* view;  // "top", "bottom", "between", or "" where the button cannot be reached
    bool marker;
  };
  // The values sit on both sides of the edge: 12 ends the third row and 13 starts the fourth,
  // where scrolling begins. Near the end, 84 closes row 21 of 25 and still scrolls freely, while
  // 91 in row 23 is held at the bottom. 101 means every level is cleared, so there is no button to
  // mark.
  const Case cases[] = {
      {1, "top", true},        {9, "top", true},        {12, "top", true},       {13, "between", true},
      {20, "between", true},   {60, "between", true},   {84, "between", true},   {91, "bottom", true},
      {100, "bottom", true},   {101, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("u = " + std::to_string(c.u));
    LogCapture log;
    World w(Player(c.u));
    // Position 1 is the top of the list and 0 the bottom. Starting in the middle makes sure that
    // opening the list is what moves it to either end.
    w.menu->scrollRect->scroll->verticalNormalizedPosition = 0.5f;
    w.menu->ChangeMenu(static_cast<int>(MenuState::LEVEL_SELECTION));
    float pos = w.menu->scrollRect->scroll->verticalNormalizedPosition;
    const std::string view = c.view;
    if (view == "top") {
      EXPECT_EQ(pos, 1);
    } else if (view == "bottom") {
      EXPECT_EQ(pos, 0);
    } else if (view == "between") {
      EXPECT_GT(pos, 0);
      EXPECT_LT(pos, 1);
    }
    EXPECT_EQ(w.menu->currentLevel->ActiveSelf(), c.marker);
    if (c.marker) {
      EXPECT_EQ(w.menu->currentLevel->Position(), w.LevelButton(c.u)->Position());
    }
    // At once every button shows its resting look, numbers on locked buttons too; only the
    // frontier level, unlocked since the list last played an unlock, still shows its lock.
    const bool fresh = c.u <= w.buttonCount;
    for (int n = 1; n <= w.buttonCount; ++n) {
      // The second half of the condition is the frontier level: it is open for play already, but
      // its lock stays up until the animation drops it.
      EXPECT_EQ(w.Lock(n)->ActiveSelf(), n > c.u || n == c.u) << n;
      EXPECT_TRUE(World::At(w.LevelButton(n), "Number")->ActiveSelf()) << n;
      EXPECT_FALSE(w.UnlockEffect(n)->ActiveSelf()) << n;
    }
    // About half a second in, the frontier's lock has dropped and its effect and the smoke are
    // playing.
    w.Step(31);
    for (int n = 1; n <= w.buttonCount; ++n) {
      EXPECT_EQ(w.Lock(n)->ActiveSelf(), n > c.u) << n;
      EXPECT_EQ(w.UnlockEffect(n)->ActiveSelf(), fresh && n == c.u) << n;
    }
    EXPECT_EQ(w.menu->SmokeParticle->ActiveSelf(), fresh);
    if (fresh) {
      EXPECT_EQ(w.menu->SmokeParticle->Position(), w.LevelButton(c.u)->Position()) << "the smoke is on that button";
    }
    // A second later, 92 frames after opening, the effect and the smoke are gone again.
    w.Step(61);
    for (int n = 1; n <= w.buttonCount; ++n) EXPECT_FALSE(w.UnlockEffect(n)->ActiveSelf()) << n;
    EXPECT_FALSE(w.menu->SmokeParticle->ActiveSelf());

    // Opened again with nothing newly unlocked: no lock drops.
    w.menu->ChangeMenu(static_cast<int>(MenuState::MAIN));
    w.menu->ChangeMenu(static_cast<int>(MenuState::LEVEL_SELECTION));
    // Runs longer than the 92 frames above and checks each one, so a replay at any point would be
    // seen. The assertions stop at the first failure instead of repeating it for 100 buttons on
    // every frame.
    for (int f = 0; f < 100; ++f) {
      w.Step(1);
      for (int n = 1; n <= w.buttonCount; ++n) ASSERT_EQ(w.Lock(n)->ActiveSelf(), n > c.u) << n << " frame " << f;
      ASSERT_FALSE(w.menu->SmokeParticle->ActiveSelf()) << "frame " << f;
    }

    // A level unlocked since: only its button plays the unlock.
    if (c.u < w.buttonCount) {
      w.Prefs().SetInt("unlockedLevel", c.u + 1);
      // The list has to be left and opened again, because it looks for new unlocks when it opens.
      w.menu->ChangeMenu(static_cast<int>(MenuState::MAIN));
      w.menu->ChangeMenu(static_cast<int>(MenuState::LEVEL_SELECTION));
      w.Step(31);
      for (int n = 1; n <= w.buttonCount; ++n) EXPECT_EQ(w.UnlockEffect(n)->ActiveSelf(), n == c.u + 1) << n;
      EXPECT_EQ(w.menu->SmokeParticle->Position(), w.LevelButton(c.u + 1)->Position());
    }
  }
}

// An open level pressed during the list's opening starts, the newly unlocked one included; a
// locked one is still refused.
TEST(FlowMenus, OpenLevelsStartDuringTheListsOpening) {
  for (int pressed : {1, 2, 3}) {
    SCOPED_TRACE("level " + std::to_string(pressed));
    LogCapture log;
    World w(Player(3));
    w.menu->ChangeMenu(static_cast<int>(MenuState::LEVEL_SELECTION));
    // Two frames is well before the frontier's lock drops, so level 3 is pressed while it still
    // shows a lock. The stored progress must decide, not the picture.
    w.Step(2);
    w.Press(w.LevelButton(pressed));
    EXPECT_EQ(w.menu->selectedMenu, MenuState::IN_GAME);
    EXPECT_EQ(w.gc->lastLevel, pressed);
    EXPECT_FALSE(w.messageBox->ActiveSelf()) << w.Text(w.menu->txtMessage);
  }
  LogCapture log;
  World w(Player(3));
  w.menu->ChangeMenu(static_cast<int>(MenuState::LEVEL_SELECTION));
  w.Step(2);
  // Level 4 is the first one past the frontier, the nearest button that must still be refused.
  w.Press(w.LevelButton(4));
  EXPECT_EQ(w.menu->selectedMenu, MenuState::LEVEL_SELECTION);
  EXPECT_TRUE(w.messageBox->ActiveSelf());
}

TEST(FlowMenus, LockedLevelButtonIsRefusedWithAMessage) {
  LogCapture log;
  World w(Player(3));
  w.menu->ChangeMenu(static_cast<int>(MenuState::LEVEL_SELECTION));
  w.Step(31);  // the list's locks settle
  // Confirms the starting point: 7 shows its lock and the frontier level 3 has lost its own.
  ASSERT_TRUE(w.Lock(7)->ActiveSelf());
  ASSERT_FALSE(w.Lock(3)->ActiveSelf());
  // A known value that differs from 7, so the last check shows that the refused press did not
  // select the level.
  w.gc->lastLevel = 2;
  w.Press(w.LevelButton(7));
  EXPECT_EQ(w.Text(w.menu->txtMessage), "Level 7 is locked!\nClear previous levels first.");
  EXPECT_TRUE(w.messageBox->ActiveSelf());
  EXPECT_EQ(w.gc->lastLevel, 2);
}

}  // namespace
