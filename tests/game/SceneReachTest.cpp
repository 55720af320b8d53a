// Every operation the game binds to a button can be reached by a finger: from a started game, the
// steps a player takes open the screen, the button is there, not covered, and a tap on it does
// what the button is for. A button bound to an operation this table does not know fails it, so a
// new button comes with its row.
#include <functional>
#include <set>

#include "FlowFixture.h"
#include "board/logic/BoardSolver.h"
#include "board/logic/SlideSolver.h"
#include "game/DailyBoard.h"
#include "scene/LiveBehaviour.h"
#include "platform/DeviceClock.h"
#include "rewards/DailyGifts.h"
#include "rewards/GiftsController.h"
#include "scene/HouseAdCards.h"

namespace {

using flow::World;

// The shown, usable buttons bound to `operation` (and `argument`) in the canvas.
std::vector<SceneObject*> FindButtons(World& w, const std::string& operation, std::optional<int> argument) {
  std::vector<SceneObject*> found;
  std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
    if (o->IsDestroyed()) return;
    if (o->button && o->button->operation == operation && o->button->argument == argument && w.E().IsButtonUsable(o))
      found.push_back(o);
    for (auto& c : o->Children()) walk(c.get());
  };
  walk(w.E().Canvas());
  return found;
}

SceneObject* FindButton(World& w, const std::string& operation, std::optional<int> argument) {
  auto all = FindButtons(w, operation, argument);
  return all.empty() ? nullptr : all.front();
}

// A finger's tap at the screen point `screen`.
void TapAt(World& w, Vec3 screen) {
  w.E().QueuePointerDown(screen);
  w.Step(1);
  w.E().QueuePointerUp(screen);
  w.Step(1);
}

// A finger's tap at the centre of a button bound to the operation, where it is the element a
// finger there would touch.
::testing::AssertionResult Tap(World& w, const std::string& operation, std::optional<int> argument = std::nullopt) {
  std::string covered;
  for (SceneObject* b : FindButtons(w, operation, argument)) {
    Vec3 screen = w.E().CanvasToScreen(b->Position());
    SceneObject* hit = w.E().UiHit(screen);
    bool onIt = false;
    for (SceneObject* o = hit; o; o = o->Parent())
      if (o == b) onIt = true;
    if (!onIt) {
      covered += " " + b->name + " under " + (hit ? hit->name : "nothing");
      continue;
    }
    TapAt(w, screen);
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "no button a finger can reach for " << operation << covered;
}

// Frames enough for a sliding panel or a board build to settle.
void Settle(World& w) { w.Step(60); }

void StartLevel(World& w) {
  ASSERT_TRUE(Tap(w, "GameController.BtnPlay"));
  Settle(w);
  ASSERT_TRUE(Tap(w, "InitializeLevel.Shuffle"));
  for (int i = 0; i < 600 && !w.gc->isReady; ++i) w.Step(1);
  ASSERT_TRUE(w.gc->isReady) << "the board never opened for play";
}

void SkipLevel(World& w) {
  StartLevel(w);
  ASSERT_TRUE(Tap(w, "GameController.BtnSkip"));
  Settle(w);
  ASSERT_TRUE(Tap(w, "GameController.BtnUnlockLevel"));
  for (int i = 0; i < 600 && w.menu->selectedMenu != MenuState::LEVEL_COMPLETE; ++i) w.Step(1);
  ASSERT_EQ(w.menu->selectedMenu, MenuState::LEVEL_COMPLETE);
  Settle(w);
}

void OpenSettings(World& w) {
  ASSERT_TRUE(Tap(w, "MenuController.SettingPanelOpen"));
  Settle(w);
}

void OpenShop(World& w) {
  ASSERT_TRUE(Tap(w, "MenuController.ShopPanelOpen"));
  Settle(w);
}

bool Open(SceneObject* o) { return o && o->ActiveInHierarchy(); }
bool LayerOpen(World& w, const std::string& name) { return Open(w.E().Dialogs().Find(name)); }

void Pause(World& w) {
  StartLevel(w);
  ASSERT_TRUE(Tap(w, "MenuController.ChangeMenu", 2));
  Settle(w);
}

// One slide by a finger: a tile next to the empty cell.
void OneSlide(World& w) {
  for (auto& o : w.gc->tiles) {
    TileScript* t = o ? o->GetBehaviour<TileScript>() : nullptr;
    if (t && (t->targetPos - InitializeLevel::hiddenField).Length() < 1.5f) {
      w.Tap(t);
      ASSERT_EQ(w.gc->MoveCount, 1);
      return;
    }
  }
  FAIL() << "no tile next to the empty cell";
}

// The shop sheet drops in when the player drags a power-up they have none of.
void OpenShopSheet(World& w) {
  StartLevel(w);
  SceneObject* widget = nullptr;
  std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
    if (o->button && o->button->beginDragOperation == "PowerUps.PortalBeginDrag" && o->ActiveInHierarchy()) widget = o;
    for (auto& c : o->Children()) walk(c.get());
  };
  walk(w.E().Canvas());
  ASSERT_NE(widget, nullptr) << "no portal widget to drag";
  Vec3 from = w.E().CanvasToScreen(widget->Position());
  w.E().QueuePointerDown(from);
  w.Step(1);
  for (int i = 1; i <= 5; ++i) {
    w.E().QueuePointerMove({from.x, from.y - 20.0f * i, 0});
    w.Step(1);
  }
  w.E().QueuePointerUp({from.x, from.y - 100, 0});
  w.Step(1);
  Settle(w);
  ASSERT_TRUE(Open(w.menu->ShopPanelFinalBg)) << "the shop sheet did not drop in";
}

void OpenGiftPanel(World& w) {
  OpenShop(w);
  GiftsController::_instance->ActivateGift();
  ASSERT_TRUE(Tap(w, "GiftsController.OpenGiftsPanel"));
  Settle(w);
}

// The ad networks have adverts loaded, as they do a while after start.
void AdvertsReady(World& w) {
  w.E().Adverts().Find<HouseAdNetwork>()->SetFillAll(HouseAdNetwork::Fill::Ready);
  w.Step(120);
}

// The advert card the player asked for, watched to its end.
void WatchToTheEnd(World& w) {
  w.Step(30);
  w.E().Adverts().Find<HouseAdNetwork>()->EndCard(HouseAdNetwork::End::Finished);
  w.Step(300);
}

void OpenEarnCoins(World& w) {
  AdvertsReady(w);
  StartLevel(w);
  ASSERT_TRUE(Tap(w, "GameController.BtnSkip"));
  Settle(w);
  ASSERT_TRUE(Tap(w, "GameController.BtnUnlockLevel"));
  Settle(w);
}

void OpenWatchAnAd(World& w) {
  AdvertsReady(w);
  ASSERT_TRUE(Tap(w, "GameController.BtnWatchAnAd"));
  Settle(w);
}

// A calendar day is due: the last one was taken more than a day ago.
std::map<std::string, int> CalendarDue() {
  return {{"DailyGiftCollect_Time_Key", SystemClock().SecondsSince2017() - 86400 - 600}, {"DailyGift_Day_Key", 1}};
}

// Level 5 is the first with the portal, level 13 the first with a stone.
const std::map<std::string, int> kPortalLevel = {{"unlockedLevel", 5}, {"portals", 0}};

// Today's daily board solved by the shortest taps once its par is proven: its result card shows.
void SolveDaily(World& w) {
  w.Prefs().SetInt("bulbtutorial_Key", 1);
  ASSERT_TRUE(Tap(w, "DailyBoard.BtnPlayDaily"));
  for (int i = 0; i < 600 && !w.gc->isReady; ++i) {
    w.Step(1);
    LiveBehaviour<DailyBoard>(w.E(), "DailyBoard")->Settle(60);
  }
  ASSERT_TRUE(w.gc->isReady) << "the daily board never opened for play";
  std::vector<Vec3> homes, now;
  for (const ObjRef& t : w.gc->tiles) {
    TileScript* ts = t->GetBehaviour<TileScript>();
    homes.push_back(ts->initPos);
    now.push_back(ts->targetPos);
  }
  auto board = boardlogic::BoardFromPositions(homes, now, InitializeLevel::hiddenField);
  ASSERT_TRUE(board);
  // Any solution opens the card: a short bounded search without tables finds one at once.
  boardlogic::BoardSolver::Budgets quick;
  quick.exactNodes = 0;
  quick.target.nodeBudget = 200'000;
  boardlogic::BoardSolver solver(nullptr, board->cells, board->at, quick);
  while (!solver.Step(int64_t{1} << 16)) {
  }
  ASSERT_TRUE(solver.Result().Solvable());
  for (int t : solver.Result().taps) w.Tap(w.gc->tiles[static_cast<size_t>(t)]->GetBehaviour<TileScript>());
  w.Step(150);
  ASSERT_TRUE(Open(LiveBehaviour<DailyBoard>(w.E(), "DailyBoard")->resultCard)) << "no result card after the solve";
}

struct Row {
  const char* operation;
  std::optional<int> argument;
  const char* screen;
  std::map<std::string, int> prefs;  // the player's store, over one past the tutorial with 500 coins
  std::function<void(World&)> steps;
  std::function<void(World&)> effect;
};

const std::map<std::string, int> kNoPrefs;

std::vector<Row> Rows() {
  auto nothing = [](World&) {};
  auto menuIs = [](MenuState s) { return [s](World& w) { EXPECT_EQ(w.menu->selectedMenu, s); }; };
  return {
      // The main menu.
      {"GameController.BtnPlay", {}, "main menu", kNoPrefs, nothing, menuIs(MenuState::IN_GAME)},
      {"MenuController.ChangeMenu", 1, "main menu", kNoPrefs, nothing, menuIs(MenuState::LEVEL_SELECTION)},
      {"MenuController.SettingPanelOpen", {}, "main menu", kNoPrefs, nothing,
       [](World& w) { EXPECT_TRUE(Open(w.menu->SettingPanel->Child(0))); }},
      {"MenuController.ShopPanelOpen", {}, "main menu", kNoPrefs, nothing,
       [](World& w) { EXPECT_TRUE(Open(w.menu->ShopPanel->Child(0))); }},
      {"SoundsManager.BtnToggleSound", {}, "main menu", kNoPrefs, nothing,
       [](World& w) { EXPECT_EQ(w.Prefs().GetInt("mute", 0), 1); }},
      {"GameController.BtnWatchAnAd", {}, "main menu", kNoPrefs, nothing,
       [](World& w) { EXPECT_TRUE(Open(w.E().Dialogs().Find("watchAnAdPopup"))); }},
      {"GiftsController.OpenGiftsPanel2", {}, "main menu, the gift due", kNoPrefs,
       [](World& w) { GiftsController::_instance->ActivateGift(); },
       [](World& w) { EXPECT_TRUE(Open(GiftsController::_instance->GiftPanel2)); }},
      // The settings sheet.
      {"GameController.NotificationBtn", {}, "settings", kNoPrefs, OpenSettings,
       [](World& w) { EXPECT_EQ(w.Prefs().GetInt("Notification_Key", 0), 1); }},
      {"GameController.TutorialStartAgain", {}, "settings", kNoPrefs, OpenSettings, menuIs(MenuState::IN_GAME)},
      {"GameController.RateAppBtn", {}, "settings", kNoPrefs, OpenSettings,
       [](World& w) {
         EXPECT_EQ(w.Prefs().GetInt("RateClicked", 0), 1);
         ASSERT_FALSE(w.E().App().openedUrls.empty());
         EXPECT_EQ(w.E().App().openedUrls.back(), GameController::GAME_LINK_ANDROID);
         EXPECT_FALSE(w.gc->askForRate);
       }},
      {"GameController.MailBtn", {}, "settings", kNoPrefs, OpenSettings,
       [](World& w) {
         EXPECT_EQ(w.Prefs().GetInt("RateClicked", 0), 1);
         ASSERT_FALSE(w.E().App().openedUrls.empty());
         EXPECT_EQ(w.E().App().openedUrls.back(), GameController::MailLink);
       }},
      {"GameController.FbLikeBtn", {}, "settings", kNoPrefs, OpenSettings,
       [](World& w) {
         EXPECT_EQ(w.gc->Coins, 500 + 300);
         EXPECT_EQ(w.Prefs().GetInt("FreeCoinsWithFb_Key", 0), 1);
         ASSERT_FALSE(w.E().App().openedUrls.empty());
         EXPECT_EQ(w.E().App().openedUrls.back(), GameController::FACEBOOK_PAGE_LINK);
         // The coins are paid once: the button says so and takes no second tap.
         EXPECT_EQ(FindButton(w, "GameController.FbLikeBtn", std::nullopt), nullptr) << "it looks as if it would pay again";
         EXPECT_EQ(w.Text(w.gc->fbLikeButton->Child(0)), "Thanks for the like!");
       }},
      {"GameController.ShareBtn", {}, "settings", kNoPrefs, OpenSettings,
       [](World& w) {
         ASSERT_FALSE(w.E().App().shared.empty());
         EXPECT_NE(w.E().App().shared.back().find("OMG, My coins are 500 in "), std::string::npos)
             << w.E().App().shared.back();
       }},
      {"MenuController.SettingPanelClose", {}, "settings", kNoPrefs, OpenSettings,
       [](World& w) { EXPECT_FALSE(Open(w.menu->SettingPanel->Child(0))); }},
      // The shop.
      {"PowerUps.BuyHammer", {}, "shop", kNoPrefs, OpenShop,
       [](World& w) { EXPECT_EQ(w.gc->Coins, 500 - 40); }},
      {"PowerUps.BuyPortal", {}, "shop", kNoPrefs, OpenShop, [](World& w) { EXPECT_EQ(w.gc->Coins, 500 - 75); }},
      {"MenuController.ShopPanelClose", {}, "shop", kNoPrefs, OpenShop,
       [](World& w) { EXPECT_FALSE(Open(w.menu->ShopPanel->Child(0))); }},
      // The level list.
      {"GameController.OnClicklevelFromLevelScreen", 1, "level list", kNoPrefs,
       [](World& w) {
         ASSERT_TRUE(Tap(w, "MenuController.ChangeMenu", 1));
         w.Step(120);
       },
       [](World& w) {
         EXPECT_EQ(w.menu->selectedMenu, MenuState::IN_GAME);
         EXPECT_EQ(w.gc->lastLevel, 1);
       }},
      // A level in play.
      {"InitializeLevel.Shuffle", {}, "a level's start", kNoPrefs,
       [](World& w) {
         ASSERT_TRUE(Tap(w, "GameController.BtnPlay"));
         Settle(w);
       },
       [](World& w) {
         w.Step(600);
         EXPECT_TRUE(w.gc->isReady);
       }},
      {"MenuController.ChangeMenu", 2, "a level", kNoPrefs, StartLevel, menuIs(MenuState::PAUSE)},
      {"GameController.BtnSkip", {}, "a level", kNoPrefs, StartLevel,
       [](World& w) { EXPECT_TRUE(Open(w.gc->levelSkipDialog->Child(0))); }},
      {"InitializeLevel.HideTiles", {}, "a level", kNoPrefs, StartLevel,
       [](World& w) { EXPECT_TRUE(Open(FindButton(w, "InitializeLevel.ShowTiles", std::nullopt))); }},
      {"InitializeLevel.ShowTiles", {}, "a level, tiles hidden by the bulb", kNoPrefs,
       [](World& w) {
         StartLevel(w);
         ASSERT_TRUE(Tap(w, "InitializeLevel.HideTiles"));
       },
       [](World& w) { EXPECT_TRUE(Open(FindButton(w, "InitializeLevel.HideTiles", std::nullopt))); }},
      {"PowerUps.ShopPanelOpen", {}, "a level", kNoPrefs, StartLevel,
       [](World& w) { EXPECT_TRUE(Open(w.menu->ShopPanel->Child(0))); }},
      // The skip dialog.
      {"GameController.SkipPanelClose", {}, "skip dialog", kNoPrefs,
       [](World& w) {
         StartLevel(w);
         ASSERT_TRUE(Tap(w, "GameController.BtnSkip"));
         Settle(w);
       },
       [](World& w) { EXPECT_FALSE(Open(w.gc->levelSkipDialog->Child(0))); }},
      {"GameController.BtnUnlockLevel", {}, "skip dialog", kNoPrefs,
       [](World& w) {
         StartLevel(w);
         ASSERT_TRUE(Tap(w, "GameController.BtnSkip"));
         Settle(w);
       },
       [](World& w) {
         w.Step(300);
         EXPECT_EQ(w.menu->selectedMenu, MenuState::LEVEL_COMPLETE);
       }},
      // The level-complete card.
      {"GameController.BtnNextLevel", {}, "level complete", kNoPrefs, SkipLevel,
       [](World& w) {
         EXPECT_EQ(w.menu->selectedMenu, MenuState::IN_GAME);
         EXPECT_EQ(w.gc->lastLevel, 2);
       }},
      {"GameController.BtnReaload", {}, "level complete", kNoPrefs, SkipLevel,
       [](World& w) {
         EXPECT_EQ(w.menu->selectedMenu, MenuState::IN_GAME);
         EXPECT_EQ(w.gc->lastLevel, 1);
       }},
      {"GameController.ShareBtn", {}, "level complete", kNoPrefs, SkipLevel,
       [](World& w) {
         ASSERT_FALSE(w.E().App().shared.empty());
         EXPECT_NE(w.E().App().shared.back().find("OMG, My coins are "), std::string::npos);
       }},
      // The rate dialog, over the card of a level played in the game's third start.
      {"GameController.BtnRateNow", {}, "rate dialog", {{"playCount", 2}, {"rated", 0}}, SkipLevel,
       [](World& w) {
         EXPECT_EQ(w.Prefs().GetInt("rated", 0), 1);
         EXPECT_FALSE(w.gc->rateDialog->ActiveSelf());
         EXPECT_FALSE(w.E().App().openedUrls.empty());
       }},
      {"GameController.BtnRateLater", {}, "rate dialog", {{"playCount", 2}, {"rated", 0}}, SkipLevel,
       [](World& w) {
         EXPECT_EQ(w.Prefs().GetInt("rated", 1), 0);
         EXPECT_FALSE(w.gc->rateDialog->ActiveSelf());
         EXPECT_FALSE(w.gc->askForRate);
       }},
      {"GameController.BtnRateNever", {}, "rate dialog", {{"playCount", 2}, {"rated", 0}}, SkipLevel,
       [](World& w) {
         EXPECT_EQ(w.Prefs().GetInt("rated", 0), 1);
         EXPECT_FALSE(w.gc->rateDialog->ActiveSelf());
       }},
      // More of the main menu.
      {"GameController.DailyRewardHandler", {}, "main menu", kNoPrefs, nothing,
       [](World& w) { EXPECT_TRUE(LayerOpen(w, "dailyRewardDialog")); }},
      {"MenuController.DialogHandler", {}, "daily reward dialog", kNoPrefs,
       [](World& w) {
         ASSERT_TRUE(Tap(w, "GameController.DailyRewardHandler"));
         Settle(w);
       },
       [](World& w) { EXPECT_FALSE(LayerOpen(w, "dailyRewardDialog")); }},
      {"GameController.WatchAdConfirm", {}, "free coins popup", kNoPrefs, OpenWatchAnAd,
       [](World& w) {
         WatchToTheEnd(w);
         EXPECT_EQ(w.gc->Coins, 500 + 300);
       }},
      {"GameController.CancelWatchAnAd", {}, "free coins popup", kNoPrefs, OpenWatchAnAd,
       [](World& w) {
         Settle(w);
         EXPECT_FALSE(LayerOpen(w, "watchAnAdPopup"));
       }},
      // The daily gift calendar, open by itself when a day is due.
      {"DailyGifts.GetYourGiftBtn", 1, "daily gift calendar", CalendarDue(), nothing,
       [](World& w) {
         w.Step(240);
         EXPECT_FALSE(DailyGifts::_Instance->GiftIsReady);
         EXPECT_GT(w.Prefs().GetInt("DailyGiftCollect_Time_Key", 0), SystemClock().SecondsSince2017() - 600);
       }},
      {"DailyGifts.CloseDailyGiftPanel", {}, "daily gift calendar", CalendarDue(), nothing,
       [](World& w) {
         Settle(w);
         EXPECT_FALSE(LayerOpen(w, "dailyGifts"));
       }},
      // More of the settings sheet.
      {"FocusPause.BtnTogglePauseOnFocusLoss", {}, "settings", {{"pauseOnFocusLoss", 0}}, OpenSettings,
       [](World& w) { EXPECT_EQ(w.Prefs().GetInt("pauseOnFocusLoss", 0), 1); }},
      {"HouseAdCards.BtnToggleTipCards", {}, "settings", {{"tipCardsOff", 0}}, OpenSettings,
       [](World& w) { EXPECT_EQ(w.Prefs().GetInt("tipCardsOff", 0), 1); }},
      {"ResetProgress.BtnResetProgress", {}, "settings", kNoPrefs, OpenSettings,
       [](World& w) { EXPECT_TRUE(LayerOpen(w, "resetConfirmDialog")); }},
      {"ResetProgress.BtnCancelReset", {}, "reset question", kNoPrefs,
       [](World& w) {
         OpenSettings(w);
         ASSERT_TRUE(Tap(w, "ResetProgress.BtnResetProgress"));
         Settle(w);
       },
       [](World& w) {
         EXPECT_FALSE(LayerOpen(w, "resetConfirmDialog"));
         EXPECT_EQ(w.gc->Coins, 500);
       }},
      {"ResetProgress.BtnConfirmReset", {}, "reset question", kNoPrefs,
       [](World& w) {
         OpenSettings(w);
         ASSERT_TRUE(Tap(w, "ResetProgress.BtnResetProgress"));
         Settle(w);
       },
       [](World& w) {
         Settle(w);
         EXPECT_FALSE(w.Prefs().HasKey("myCoins") && w.Prefs().GetInt("myCoins", 0) == 500) << "the progress stayed";
       }},
      // The level list's back button and a locked level's message.
      {"MenuController.BtnBack", {}, "level list", kNoPrefs,
       [](World& w) {
         ASSERT_TRUE(Tap(w, "MenuController.ChangeMenu", 1));
         Settle(w);
       },
       menuIs(MenuState::MAIN)},
      {"MenuController.CloseMessage", {}, "a locked level's message", kNoPrefs,
       [](World& w) {
         ASSERT_TRUE(Tap(w, "MenuController.ChangeMenu", 1));
         w.Step(120);
         ASSERT_TRUE(Tap(w, "GameController.OnClicklevelFromLevelScreen", 2));
         ASSERT_TRUE(LayerOpen(w, "messageBox"));
       },
       [](World& w) { EXPECT_FALSE(LayerOpen(w, "messageBox")); }},
      // The pause screen.
      {"MenuController.BtnResume", {}, "pause", kNoPrefs, Pause, menuIs(MenuState::IN_GAME)},
      {"MenuController.BtnLevels", {}, "pause", kNoPrefs, Pause, menuIs(MenuState::LEVEL_SELECTION)},
      {"MenuController.BtnHome", {}, "pause", kNoPrefs, Pause, menuIs(MenuState::MAIN)},
      // More of a level in play.
      {"KeyboardPlay.Undo", {}, "a level after a slide", kNoPrefs,
       [](World& w) {
         StartLevel(w);
         OneSlide(w);
       },
       [](World& w) {
         w.Settle();
         // Taking a slide back is a slide too, and the counter on the screen says so.
         EXPECT_EQ(w.gc->MoveCount, 2);
         EXPECT_EQ(w.Text(w.E().NamedTexts().at("playMoves").Get()), "Moves 2");
       }},
      {"Tutorials.EndPortalTutorial", {}, "the first level with the portal", {{"unlockedLevel", 5}, {"t_portal", 0}},
       StartLevel,
       [](World& w) { EXPECT_EQ(w.Prefs().GetInt("t_portal", 0), 1); }},
      {"Tutorials.StoneTutorialEnd", {}, "the first level with a stone", {{"unlockedLevel", 13}, {"t_stone", 0}},
       StartLevel, [](World& w) { EXPECT_EQ(w.Prefs().GetInt("t_stone", 0), 1); }},
      // The shop sheet, and the timed gift's first panel the shop leads to.
      {"MenuController.CloseShopPanelFinal", {}, "shop sheet", kPortalLevel, OpenShopSheet,
       [](World& w) {
         Settle(w);
         EXPECT_FALSE(Open(w.menu->ShopPanelFinalBg));
       }},
      {"GiftsController.OpenGiftsPanel", {}, "shop, the gift due", kNoPrefs,
       [](World& w) {
         OpenShop(w);
         GiftsController::_instance->ActivateGift();
       },
       [](World& w) { EXPECT_TRUE(LayerOpen(w, "giftsPanel")); }},
      {"GiftsController.getGift", 0, "first gift panel", kNoPrefs, OpenGiftPanel,
       [](World& w) {
         EXPECT_EQ(w.gc->Coins, 500 + 200);
         // Paid, the panel goes: no live-looking button is left that pays nothing.
         Settle(w);
         EXPECT_FALSE(LayerOpen(w, "giftsPanel"));
       }},
      {"GiftsController.PanelClose", {}, "first gift panel", kNoPrefs, OpenGiftPanel,
       [](World& w) {
         Settle(w);
         EXPECT_FALSE(LayerOpen(w, "giftsPanel"));
       }},
      // The not-enough-coins dialog over the skip dialog.
      {"GameController.BtnWatchVideo", {}, "not enough coins", {{"myCoins", 10}}, OpenEarnCoins,
       [](World& w) {
         const HouseAdNetwork::Card* card = w.E().Adverts().Find<HouseAdNetwork>()->CurrentCard();
         ASSERT_NE(card, nullptr) << "no advert was asked for";
         EXPECT_EQ(card->kind, HouseAdNetwork::Kind::Rewarded);
       }},
      // Play past the last level: the other games.
      {"GameController.BtnOtherGames", {}, "more games dialog", {{"unlockedLevel", 100}},
       [](World& w) {
         ASSERT_TRUE(Tap(w, "GameController.BtnPlay"));
         Settle(w);
         ASSERT_TRUE(LayerOpen(w, "moreGamesDialog"));
       },
       [](World& w) {
         EXPECT_FALSE(LayerOpen(w, "moreGamesDialog"));
         EXPECT_FALSE(w.E().App().openedUrls.empty());
       }},
      // The main menu's question before quitting.
      {"MenuController.BtnStay", {}, "quit question", kNoPrefs,
       [](World& w) {
         w.E().QueueBack();
         w.Step(1);
       },
       [](World& w) {
         EXPECT_FALSE(w.menu->quitDialog->ActiveSelf());
         EXPECT_FALSE(w.E().App().quitRequested);
       }},
      {"GameController.BtnExit", {}, "quit question", kNoPrefs,
       [](World& w) {
         w.E().QueueBack();
         w.Step(1);
       },
       [](World& w) { EXPECT_TRUE(w.E().App().quitRequested); }},
      // The daily board, its result card and its calendar.
      {"DailyBoard.BtnPlayDaily", {}, "main menu", kNoPrefs, nothing,
       [](World& w) {
         EXPECT_EQ(w.menu->selectedMenu, MenuState::IN_GAME);
         EXPECT_FALSE(w.gc->tiles.empty()) << "no daily board was built";
       }},
      {"DailyBoard.BtnDailyCalendar", {}, "main menu", kNoPrefs, nothing,
       [](World& w) { EXPECT_TRUE(Open(LiveBehaviour<DailyBoard>(w.E(), "DailyBoard")->calendarPanel)); }},
      {"DailyBoard.CloseDailyCalendar", {}, "daily calendar", kNoPrefs,
       [](World& w) {
         ASSERT_TRUE(Tap(w, "DailyBoard.BtnDailyCalendar"));
         Settle(w);
       },
       [](World& w) { EXPECT_FALSE(Open(LiveBehaviour<DailyBoard>(w.E(), "DailyBoard")->calendarPanel)); }},
      {"DailyBoard.BtnShareDaily", {}, "daily result card", kNoPrefs, SolveDaily,
       [](World& w) {
         ASSERT_FALSE(w.E().App().shared.empty());
         EXPECT_NE(w.E().App().shared.back().find("Tessaro daily "), std::string::npos) << w.E().App().shared.back();
       }},
      {"DailyBoard.BtnDailyMenu", {}, "daily result card", kNoPrefs, SolveDaily, menuIs(MenuState::MAIN)},
  };
}

TEST(SceneReach, EveryButtonOperationIsReachedByAFingerAndDoesItsWork) {
  for (const Row& r : Rows()) {
    SCOPED_TRACE(std::string(r.operation) + (r.argument ? " " + std::to_string(*r.argument) : "") + " on " + r.screen);
    LogCapture log;
    std::map<std::string, int> prefs = flow::PastTutorial(1, 500);
    // Rated already, and past the explanations, which would cover the screens of the other rows.
    for (const char* k : {"rated", "t_portal", "t_stone", "bulbtutorial_Key"}) prefs[k] = 1;
    for (const auto& [k, v] : r.prefs) prefs[k] = v;
    World w(prefs);
    w.Step(2);
    r.steps(w);
    if (::testing::Test::HasFatalFailure()) continue;
    ASSERT_TRUE(Tap(w, r.operation, r.argument));
    w.Step(30);
    r.effect(w);
  }
}

// The operations the table does not tap: the drag sources (dragged, never tapped; the shop sheet's
// rows drag one), the advert card's close, which the runner's advert tests press on a card, and
// "Continue level", which shows only in the next run of a store and which the runner's kill tests
// press there.
const std::set<std::string> kNotTapped = {"PowerUps.Hammer", "PowerUps.Portal", "HouseAdCards.BtnCloseCard",
                                          "GameController.BtnContinue"};

TEST(SceneReach, EveryOperationBoundToAButtonHasItsRow) {
  LogCapture log;
  World w(flow::PastTutorial(1, 500));
  std::set<std::string> rows;
  for (const Row& r : Rows()) rows.insert(r.operation);
  std::set<std::string> bound;
  std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
    if (o->button) bound.insert(o->button->operation.empty() ? o->button->beginDragOperation : o->button->operation);
    for (auto& c : o->Children()) walk(c.get());
  };
  walk(w.E().Canvas());
  for (const std::string& op : bound) {
    std::string cls = op.substr(0, op.find('.')), name = op.substr(op.find('.') + 1);
    if (name.ends_with("BeginDrag")) name = name.substr(0, name.size() - 9);
    EXPECT_TRUE(rows.count(op) || kNotTapped.count(cls + "." + name)) << op << " has a button and no row";
  }
}

// A player paid for the social page in an earlier run finds the button saying so, not offering
// the coins again; one who was not is offered them.
TEST(SceneReach, TheSocialPageButtonOffersItsCoinsOnlyUntilPaid) {
  for (int paid : {0, 1}) {
    SCOPED_TRACE(paid ? "paid before" : "never paid");
    LogCapture log;
    std::map<std::string, int> prefs = flow::PastTutorial(1, 500);
    if (paid) prefs["FreeCoinsWithFb_Key"] = 1;
    World w(prefs);
    w.Step(2);
    OpenSettings(w);
    EXPECT_EQ(FindButton(w, "GameController.FbLikeBtn", std::nullopt) != nullptr, !paid);
    EXPECT_EQ(w.Text(w.gc->fbLikeButton->Child(0)), paid ? "Thanks for the like!" : "Like us: +300 coins");
  }
}

// The rate dialog closes as its "Later" does when the player taps beside it, on every side, and
// a tap on the dialog's own panel, between its buttons, leaves it open.
TEST(SceneReach, ATapBesideTheRateDialogClosesItAsLater) {
  struct Case {
    const char* where;
    float x, y;  // in the canvas
    bool closes;
  };
  const Case cases[] = {
      {"above", 0, 700, true},  {"below", 0, -700, true}, {"left", -500, 0, true},
      {"right", 500, 0, true},  {"on the panel", 0, 240, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    LogCapture log;
    std::map<std::string, int> prefs = flow::PastTutorial(1, 500);
    prefs["playCount"] = 2;
    prefs["rated"] = 0;
    World w(prefs);
    w.Step(2);
    SkipLevel(w);
    ASSERT_TRUE(w.gc->rateDialog->ActiveSelf());
    TapAt(w, w.E().CanvasToScreen({c.x, c.y, 0}));
    EXPECT_EQ(w.gc->rateDialog->ActiveSelf(), !c.closes);
    EXPECT_EQ(w.gc->askForRate, !c.closes);
    EXPECT_EQ(w.Prefs().GetInt("rated", -1), 0) << "beside it is never a \"never\"";
    EXPECT_EQ(w.menu->selectedMenu, MenuState::LEVEL_COMPLETE) << "the tap reached the card below";
  }
}

}  // namespace
