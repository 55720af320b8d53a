// The move hint, the skip dialog and its payment, and the coins for a watched video.
#include "FlowFixture.h"

namespace {

using flow::World;

std::map<std::string, int> Player(int coins) { return flow::PastTutorial(5, coins); }

TEST(FlowHints, NinthPlacementStillPlacesTheMarkerTheTenthHidesIt) {
  LogCapture log;
  World w(Player(100));
  // The empty cell at the centre; a tile east, a stone north-east, nothing elsewhere.
  auto t = w.PlaceBoard({{1, 0, 0}}, {0, 0, 0});
  SceneObject* stone = w.E().Instantiate(BoardTemplates::HexTile, {0.5f, 0.86f, 0});
  stone->tag = "stone";
  stone->GetBehaviour<TileScript>()->RecordHome();
  w.gc->fixedTiles.push_back(stone);
  w.Ready();
  w.Prefs().SetInt("showHint", 8);
  w.gc->HintPlacement();
  EXPECT_EQ(w.Prefs().GetInt("showHint"), 9);
  EXPECT_TRUE(w.gc->hintObject->ActiveSelf());
  EXPECT_EQ(w.gc->hintObject->Position(), (Vec3{0, 0, 0}));
  std::vector<bool> shown;
  for (auto& arrow : w.gc->hintObject->Children()) shown.push_back(arrow->ActiveSelf());
  // Arrows in the scene's order: east, west, then the four diagonals.
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, false, false}));
  w.gc->HintPlacement();
  EXPECT_FALSE(w.gc->hintObject->ActiveSelf());
  EXPECT_EQ(w.Prefs().GetInt("showHint"), 9);
}

TEST(FlowHints, MarkerFollowsTheEmptyCellAfterASlideAndHidesWhenNotReady) {
  LogCapture log;
  World w(Player(100));
  auto t = w.ShuffledTriangle();  // empty cell now at A
  w.gc->HintPlacement();
  EXPECT_EQ(w.gc->hintObject->Position(), flow::World::A);
  w.Tap(t[1]);  // tile 2 to A: the empty cell moves to B, and the slide's check places the hint
  EXPECT_EQ(w.gc->hintObject->Position(), flow::World::B);
  EXPECT_TRUE(w.gc->hintObject->Child(1)->ActiveSelf()) << "west of B stands tile 2";
  EXPECT_EQ(w.Prefs().GetInt("showHint"), 2);
  w.gc->isReady = false;
  w.gc->HintPlacement();
  EXPECT_FALSE(w.gc->hintObject->ActiveSelf());
  EXPECT_EQ(w.Prefs().GetInt("showHint"), 2);
}

TEST(FlowHints, SkipDialogShowsItsTextsAndSlidesInAndOut) {
  LogCapture log;
  World w(Player(130));
  w.gc->lastLevel = 5;
  w.gc->levelCost = 60;
  w.menu->ChangeMenu(static_cast<int>(MenuState::IN_GAME));
  w.Press(w.gc->btnSkipLevel);
  SceneObject* panel = World::At(w.gc->levelSkipDialog, "Panel");
  EXPECT_TRUE(w.gc->levelSkipDialog->ActiveSelf());
  EXPECT_TRUE(World::At(w.gc->levelSkipDialog, "Backdrop")->ActiveSelf());
  // Each line in the label named for it, and the lines read top to bottom in this order.
  const std::pair<const char*, std::string> lines[] = {
      {"Cost", "Level Cost: 60"}, {"Coins", "Your Coins: 130"}, {"Unlock", "Unlock next level with 60 coins"}};
  float above = 1e9f;
  for (auto& [name, text] : lines) {
    SceneObject* label = World::At(panel, name);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(w.Text(label), text) << name;
    EXPECT_LT(label->localPosition.y, above) << name << " reads below the line before it";
    above = label->localPosition.y;
  }
  EXPECT_EQ(w.Text(World::At(panel, "TitleHolder/Title")), "Skip Level 5");
  // Down towards the hidden height, up past the resting height, back to rest.
  float lowest = panel->localPosition.y, highest = lowest;
  for (int i = 0; i < 30; ++i) {
    w.Step(1);
    lowest = std::min(lowest, panel->localPosition.y);
    highest = std::max(highest, panel->localPosition.y);
  }
  EXPECT_EQ(panel->localScale, (Vec3{1, 1, 1}));
  EXPECT_LT(lowest, -300);
  EXPECT_GT(highest, 0);
  EXPECT_EQ(panel->localPosition.y, 0);
  w.Press(World::At(panel, "BtnClose"));
  w.Step(6);
  EXPECT_FALSE(World::At(w.gc->levelSkipDialog, "Backdrop")->ActiveSelf());
  EXPECT_EQ(panel->localScale, (Vec3{0, 0, 0}));
  EXPECT_EQ(panel->localPosition.y, w.gc->SkipPanelTweenRef[0]->localPosition.y);
  EXPECT_LT(panel->localPosition.y, -Engine::kCanvasHeight / 2) << "hidden below the screen";
  EXPECT_TRUE(w.gc->levelSkipDialog->ActiveSelf()) << "the dialog itself stays active";
}

TEST(FlowHints, PaidSkipSolvesTheBoardOrOffersAVideo) {
  struct Case {
    int coins, cost;
    bool videoReady;
    bool paid;
  };
  const Case cases[] = {{60, 60, false, true}, {200, 60, false, true}, {59, 60, true, false}, {0, 60, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("coins " + std::to_string(c.coins) + " video " + std::to_string(c.videoReady));
    LogCapture log;
    World w(Player(c.coins));
    w.House().SetFill("Plaza", c.videoReady ? HouseAdNetwork::Fill::Ready : HouseAdNetwork::Fill::Empty);
    w.ShuffledTriangle(2);
    w.gc->lastLevel = 5;
    w.gc->levelCost = c.cost;
    w.gc->MoveCount = 4;
    w.Press(w.gc->btnSkipLevel);
    w.Press(World::At(w.gc->levelSkipDialog, "Panel/BtnUnlock"));
    w.Settle();
    if (c.paid) {
      EXPECT_EQ(w.gc->Coins, c.coins - c.cost);
      EXPECT_EQ(w.Prefs().GetInt("myCoins"), c.coins - c.cost);
      EXPECT_EQ(w.Text(w.gc->txtCoins), std::to_string(c.coins - c.cost));
      EXPECT_FALSE(w.gc->levelSkipDialog->ActiveSelf());
      EXPECT_TRUE(w.gc->IsComplete());
      EXPECT_EQ(w.Prefs().GetInt("unlockedLevel"), 6) << "the frontier moves as for a solve";
      // Level 5 solved with no records before it: its best stands on line 5, the lines before
      // it hold no best.
      EXPECT_EQ(w.gc->moves, (std::vector<int>{0, 0, 0, 0, 4})) << "the self-solving moves do not count";
    } else {
      EXPECT_EQ(w.gc->Coins, c.coins);
      EXPECT_TRUE(w.gc->earnCoinsDialog->ActiveSelf());
      EXPECT_EQ(World::At(w.gc->earnCoinsDialog, "Panel/BtnWatch")->button->interactable, c.videoReady);
      EXPECT_FALSE(w.gc->IsComplete());
      EXPECT_TRUE(w.gc->isReady);
    }
  }
}

TEST(FlowHints, PaidSkipOnAMovesLevelWithOneMoveLeftIsWon) {
  // Every tile's target is home before the first arrives, so the first arrival completes the
  // level: the homecoming cannot run the limit out.
  LogCapture log;
  World w(Player(100));
  w.ShuffledTriangle(2);
  w.gc->lastLevel = 5;
  w.gc->levelType = LevelType::MOVES;
  w.gc->allowedMoves = 1;
  w.gc->levelCost = 20;
  w.gc->BtnUnlockLevel();
  w.Settle();
  w.Step(130);
  EXPECT_EQ(w.gc->allowedMoves, 1);
  EXPECT_EQ(w.menu->selectedMenu, MenuState::LEVEL_COMPLETE);
  EXPECT_EQ(w.Prefs().GetInt("unlockedLevel"), 6);
}

// The tiles of a paid skip travel home over different distances: the glow comes once the last
// one is home, on every tile, and no arrival puts a home face back over it.
TEST(FlowHints, AfterAPaidSkipEveryTileGlowsOnceAllHaveArrived) {
  LogCapture log;
  World w(Player(100));
  auto t = w.PlaceBoard({World::A, World::B, {2, 0, 0}}, {3, 0, 0});
  const Vec3 away[] = {{0, 4, 0}, {1, 1.5f, 0}, {2, 0.6f, 0}};
  for (size_t i = 0; i < t.size(); ++i) {
    t[i]->gameObject()->SetPosition(away[i]);
    t[i]->targetPos = away[i];
  }
  w.Ready();
  w.gc->lastLevel = 5;
  w.gc->levelCost = 20;
  w.gc->BtnUnlockLevel();
  auto face = [&](size_t i) { return t[i]->gameObject()->Child(0)->sprite->sprite; };
  bool glowed = false;
  int arrivedApart = 0;
  for (int f = 0; f < 120; ++f) {
    const int movingBefore = static_cast<int>(std::count_if(t.begin(), t.end(), [](TileScript* s) { return s->isMoving; }));
    w.Step(1);
    const int moving = static_cast<int>(std::count_if(t.begin(), t.end(), [](TileScript* s) { return s->isMoving; }));
    if (moving < movingBefore && moving > 0) ++arrivedApart;
    bool any = false, all = true;
    for (size_t i = 0; i < t.size(); ++i) {
      const bool glow = face(i) == w.gc->glowTileSprite;
      any = any || glow;
      all = all && glow;
    }
    if (glowed) {
      EXPECT_TRUE(all) << "frame " << f << ": a face lost the glow";
    }
    if (any) {
      EXPECT_TRUE(all) << "frame " << f << ": the glow shows on some tiles only";
      EXPECT_EQ(moving, 0) << "frame " << f << ": the glow came before every tile was home";
      glowed = true;
    }
  }
  EXPECT_GT(arrivedApart, 0) << "the tiles arrived together; the board shows nothing";
  EXPECT_TRUE(glowed);
  EXPECT_TRUE(w.gc->IsComplete());
  EXPECT_EQ(w.Prefs().GetInt("unlockedLevel"), 6);
}

TEST(FlowHints, SkipIsNotChargedForABoardOutOfPlay) {
  LogCapture log;
  World w(Player(100));
  auto t = w.Triangle();
  w.Jump(t[0]);
  w.gc->levelCost = 20;
  w.gc->isReady = false;  // lost while the dialog was open
  w.gc->BtnUnlockLevel();
  EXPECT_EQ(w.gc->Coins, 100);
  EXPECT_FALSE(w.gc->IsComplete());
  EXPECT_TRUE(log.Contains("not charged")) << log.All();
}

TEST(FlowHints, FinishedVideoPaysTwentyToThirtyNineCoinsAndRewritesTheSkipInfo) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    LogCapture log;
    World w(Player(30), {}, seed);
    w.House().SetFill("Plaza", HouseAdNetwork::Fill::Ready);
    w.gc->levelCost = 60;
    w.gc->earnCoinsDialog->SetActive(true);
    w.Press(World::At(w.gc->earnCoinsDialog, "Panel/BtnWatch"));
    const HouseAdNetwork::Card* card = w.House().CurrentCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->network, "Plaza");
    EXPECT_EQ(card->kind, HouseAdNetwork::Kind::Rewarded);
    ASSERT_TRUE(w.House().EndCard(HouseAdNetwork::End::Finished));
    int gained = w.gc->Coins - 30;
    EXPECT_GE(gained, 20);
    EXPECT_LE(gained, 39);
    EXPECT_EQ(w.Prefs().GetInt("myCoins"), w.gc->Coins);
    EXPECT_EQ(w.Text(w.gc->txtCoins_M), std::to_string(w.gc->Coins));
    EXPECT_TRUE(w.gc->coinsAnimation->ActiveSelf());
    EXPECT_EQ(w.Text(w.CoinsCaption()), "+ " + std::to_string(gained) + " Coins");
    EXPECT_EQ(w.Text(World::At(w.gc->levelSkipDialog, "Info/Text")),
              "Level Cost:\t<color=orange>60</color>\nMy Coins:\t\t" + std::to_string(w.gc->Coins) +
                  "\n\n\nUnlock next level with 60 coins");
    EXPECT_FALSE(w.gc->earnCoinsDialog->ActiveSelf());
  }
}

// The advert's information text goes with the skip dialog it was earned in, and its five lines
// fit its box at their own size (a text shrinks to fit its box).
TEST(FlowHints, TheSkipInfoTextLeavesWithItsDialogAndFitsItsLines) {
  LogCapture log;
  World w(Player(30));
  w.House().SetFill("Plaza", HouseAdNetwork::Fill::Ready);
  w.gc->levelCost = 60;
  w.gc->BtnSkip();
  w.Step(30);
  w.gc->earnCoinsDialog->SetActive(true);
  w.gc->BtnWatchVideo();
  ASSERT_TRUE(w.House().EndCard(HouseAdNetwork::End::Finished));
  SceneObject* info = World::At(w.gc->levelSkipDialog, "Info");
  SceneObject* text = World::At(w.gc->levelSkipDialog, "Info/Text");
  ASSERT_TRUE(info && text && text->rect && text->text);
  EXPECT_TRUE(info->ActiveInHierarchy());
  const std::string written = w.Text(text);
  const size_t lines = static_cast<size_t>(std::count(written.begin(), written.end(), '\n')) + 1;
  EXPECT_GE(text->rect->height, lines * text->text->fontSize * 1.2f) << "the lines would shrink to fit";
  w.gc->SkipPanelClose();
  w.Step(30);
  EXPECT_FALSE(info->ActiveInHierarchy()) << "the text stays over the board";
  // Opened again, the dialog shows its own figures without the earlier advert's text.
  w.gc->BtnSkip();
  EXPECT_TRUE(info->ActiveInHierarchy());
  EXPECT_EQ(w.Text(text), "");
}

TEST(FlowHints, SkippedFailedOrUnavailableVideoPaysNothing) {
  LogCapture log;
  World w(Player(30));
  HouseAdNetwork& house = w.House();
  house.SetFill("Plaza", HouseAdNetwork::Fill::Empty);
  w.gc->BtnWatchVideo();
  EXPECT_EQ(house.CurrentCard(), nullptr);
  EXPECT_FALSE(house.EndCard(HouseAdNetwork::End::Finished)) << "nothing on screen to finish";
  house.SetFill("Plaza", HouseAdNetwork::Fill::Ready);
  // Skipped: the card closed before its end.
  w.gc->BtnWatchVideo();
  ASSERT_TRUE(house.CurrentCard());
  house.EndCard(HouseAdNetwork::End::Skipped);
  // Failed: a video is ready but cannot show while another card is on screen.
  w.House().SetFill("CB", HouseAdNetwork::Fill::Ready);
  w.ads->CB->ShowRewarded();
  ASSERT_TRUE(house.CurrentCard());
  w.gc->BtnWatchVideo();
  EXPECT_EQ(w.gc->Coins, 30);
  EXPECT_TRUE(log.Contains("The ad was skipped before reaching the end.")) << log.All();
  EXPECT_TRUE(log.Contains("The ad failed to be shown.")) << log.All();
}

}  // namespace
