// The guided tutorial: the pointer's choice of tile, its animation, the tutorial level start,
// and the road from tutorial level 1 to level 1 (and back for a replay from the settings).
#include "FlowFixture.h"

namespace {

using flow::World;

// The three cells lie about one unit apart from each other, so they form a triangle and either
// tile can slide straight into the empty cell.
const Vec3 kTile1{-0.5f, 0, 0}, kTile2{-1, -0.86f, 0}, kEmpty{0, -0.86f, 0};

// Leaves out M_Tutorial_Key, so BtnPlay in the tests below opens tutorial level 1 instead of a
// normal level.
std::map<std::string, int> NewPlayer() { return {{"FileCheckKey", 1}}; }

// The tutorial board, filled into the pointer's lists as the board generator does.
std::vector<TileScript*> TutorialBoard(World& w) {
  // The pointer searches its own hexTiles and BgTiles lists, so they can be filled only after
  // PlaceBoard has created the board's tiles and background cells. The returned tiles keep the
  // order of the homes: index 0 is tile 1.
  auto t = w.PlaceBoard({kTile1, kTile2}, kEmpty);
  for (auto& o : w.gc->tiles) w.tutorial->hexTiles.push_back(o);
  for (auto& o : w.gc->bgTiles) w.tutorial->BgTiles.push_back(o);
  return t;
}

// The end of the tutorial shuffle: ready, then a search one second later.
void EndShuffle(World& w) {
  w.Ready();
  w.tutorial->TutorialIsActive();
  w.tutorial->ItrationNull();
  w.tutorial->CheckTheBlankTile();
  // At 60 frames a second, 61 frames are one second plus one frame, so the delayed search has run
  // when this returns.
  w.Step(61);
}

// The tile the pointer has chosen, or null when the search found none, so a failed search shows up
// as a failed comparison and not as an index into an empty list.
SceneObject* Named(World& w) {
  return w.tutorial->GetHexTileForPosition.empty() ? nullptr : w.tutorial->GetHexTileForPosition[0].Get();
}

TEST(FlowTutorial, PointerNamesTileOneThenTwoThenOneOnTutorialLevelTwo) {
  LogCapture log;
  World w(NewPlayer());
  auto t = TutorialBoard(w);
  // The empty cell goes round the triangle. Tile 2 moves to the right cell, tile 1 to the left one
  // and tile 2 to the top, so the tiles have swapped homes and the empty cell is back at kEmpty.
  // Tapping tile 1, tile 2 and tile 1 again puts both home.
  w.Jump(t[1]);
  w.Jump(t[0]);
  w.Jump(t[1]);
  EndShuffle(w);
  const int expected[] = {0, 1, 0};
  for (int tap = 0; tap < 3; ++tap) {
    SCOPED_TRACE(tap);
    ASSERT_EQ(Named(w), t[expected[tap]]->gameObject());
    EXPECT_TRUE(w.tutorial->T1Hand->ActiveSelf());
    w.Tap(t[expected[tap]]);
    w.Step(61);
  }
  EXPECT_TRUE(w.gc->IsComplete()) << "following the pointer solves the board in three taps";
  EXPECT_FALSE(w.tutorial->T1Hand->ActiveSelf()) << "hidden once the board is no longer ready";
}

TEST(FlowTutorial, PointerOnLevelOneFindsTheEmptyCellAndSlidesFromTheTile) {
  LogCapture log;
  World w(NewPlayer());
  auto t = TutorialBoard(w);
  w.Jump(t[0]);  // tile 1 into the empty cell
  EndShuffle(w);
  ASSERT_EQ(Named(w), t[0]->gameObject());
  ASSERT_EQ(w.tutorial->BlankTilesList.size(), 1u);
  EXPECT_EQ(w.tutorial->BlankTilesList[0]->Position(), kTile1);
  // After the jump tile 1 stands on kEmpty and its old home is empty, so the hand's path runs from
  // p to e, about 0.995 units long.
  const Vec3 p = t[0]->gameObject()->Position(), e = kTile1;
  // The hand slides from the tile towards the empty cell at 2 units a second, then starts over.
  float before = Vec3::Distance(w.tutorial->T1Hand->Position(), e);
  // Six frames are 0.1 s, so 2 units a second gives 0.2 units.
  w.Step(6);
  float after = Vec3::Distance(w.tutorial->T1Hand->Position(), e);
  EXPECT_NEAR(before - after, 0.2f, 0.02f);
  EXPECT_EQ(w.tutorial->TargetPos, e);
  // A whole trip takes about 30 frames, so the hand has started over by now. Had it stopped at the
  // empty cell, it would be about 0.995 from the tile and fail the 0.5 limit.
  w.Step(30);
  EXPECT_LT(Vec3::Distance(w.tutorial->T1Hand->Position(), p), 0.5f) << "back at the tile and going again";
  EXPECT_EQ(w.tutorial->MidImg->Position(), p);
}

TEST(FlowTutorial, TutorialLevelStartTextsAndReward) {
  struct Case {
    int level, unlocked;
    int reward;
    bool skipShown;
  };
  // The reward and the skip button follow the unlocked level, not the tutorial level: 10 coins and
  // a skip button at 1, but 2 coins and no button at 3 or 7.
  const Case cases[] = {{1, 1, 10, true}, {2, 1, 10, true}, {1, 3, 2, false}, {2, 7, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " at " + std::to_string(c.unlocked));
    LogCapture log;
    auto prefs = NewPlayer();
    prefs["unlockedLevel"] = c.unlocked;
    World w(prefs);
    w.gc->M_TutorialStart(c.level);
    EXPECT_EQ(w.Text(w.gc->levelTitle), "Tutorial No " + std::to_string(c.level));
    EXPECT_EQ(w.Text(w.gc->levelTask1), "Arrange all tiles");
    EXPECT_EQ(w.Text(w.gc->levelDesc), "Arrange all tiles");
    EXPECT_EQ(w.gc->rewardCoins, c.reward);
    EXPECT_EQ(w.Text(World::At(w.gc->levelReward, "Reward/Text")), std::to_string(c.reward));
    EXPECT_EQ(w.gc->btnSkipLevel->ActiveSelf(), c.skipShown);
    EXPECT_EQ(w.gc->levelCost, 20);
    EXPECT_EQ(w.menu->selectedMenu, MenuState::IN_GAME);
  }
}

TEST(FlowTutorial, NextLevelLeadsThroughBothTutorialLevelsToLevelOne) {
  LogCapture log;
  World w(NewPlayer());
  w.gc->BtnPlay();
  EXPECT_EQ(w.Text(w.gc->levelTitle), "Tutorial No 1");
  EXPECT_EQ(w.Prefs().GetInt("M_Tutorial_Lvl_Key"), 1);
  w.gc->BtnNextLevel();
  EXPECT_EQ(w.Text(w.gc->levelTitle), "Tutorial No 2");
  w.gc->BtnNextLevel();
  EXPECT_EQ(w.Prefs().GetInt("M_Tutorial_Key"), 1);
  EXPECT_EQ(w.Prefs().GetInt("First_Time_Tutorial_Complete_Key"), 1);
  EXPECT_EQ(w.gc->lastLevel, 1);
  EXPECT_EQ(w.Text(w.gc->levelTitle), "Level 1");
  EXPECT_TRUE(w.gc->TutorialBtn->button->interactable);
  EXPECT_FALSE(w.tutorial->T1Hand->ActiveSelf());
}

TEST(FlowTutorial, ReplayFromTheSettingsReturnsToTheLevelLeft) {
  LogCapture log;
  // The unlocked level is 8 but the level left is 7, so ending on "Level 7" shows that the return
  // uses the remembered level and not the highest one.
  World w({{"FileCheckKey", 1}, {"M_Tutorial_Key", 1}, {"First_Time_Tutorial_Complete_Key", 1}, {"unlockedLevel", 8}});
  w.gc->lastLevel = 7;
  w.gc->TutorialStartAgain();
  EXPECT_EQ(w.Prefs().GetInt("M_Tutorial_Key"), 0);
  EXPECT_EQ(w.Prefs().GetInt("LastLevel_key"), 7);
  EXPECT_EQ(w.Prefs().GetInt("settingBtnTutorial_Key"), 1);
  EXPECT_FALSE(w.gc->TutorialBtn->button->interactable);
  EXPECT_EQ(w.Text(w.gc->levelTitle), "Tutorial No 1");
  EXPECT_EQ(w.gc->rewardCoins, 2);
  w.gc->BtnNextLevel();
  w.gc->BtnNextLevel();
  EXPECT_EQ(w.Prefs().GetInt("settingBtnTutorial_Key"), 0);
  EXPECT_EQ(w.gc->lastLevel, 7);
  EXPECT_EQ(w.Text(w.gc->levelTitle), "Level 7");
}

}  // namespace
