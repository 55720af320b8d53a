// The main scene's start-up: first-load grant, run counter, re-applied toggles, and the order
// in which the behaviours start.
#include <algorithm>

#include "SpineSupport.h"
#include "aids/PowerUps.h"
#include "menus/MessageLOG.h"
#include "platform/SqlitePreferenceStore.h"
#include "services/NotificationController.h"

namespace {

using Prefs = std::map<std::string, int>;

TEST(SpineStartup, FirstRunWithAnEmptyStore) {
  MainSceneRun run;
  GameController& gc = run.gc();
  EXPECT_EQ(gc.Coins, 100);
  Prefs p = run.Prefs();
  EXPECT_EQ(p["myCoins"], 100);
  EXPECT_EQ(p["firstLoad"], 1);
  EXPECT_EQ(p["playCount"], 1);
  EXPECT_EQ(p["stoneBreakers"], 4) << "the first hammer stock comes with the first-load grant";
  EXPECT_TRUE(gc.askForRate) << "the rate dialog may be offered";
  EXPECT_FALSE(run.Shown("rateDialog"));
  for (const char* t : {"txtCoins", "txtCoins_M", "txtCoins_M2[0]", "txtCoins_M2[1]"}) EXPECT_EQ(run.Text(t), "100") << t;
  EXPECT_EQ(run.Menu(), MenuState::MAIN);
  // A new player's first start opens the daily gift calendar over the main menu.
  EXPECT_EQ(run.ShownPanels(), (std::vector<std::string>{"mainMenu", "dailyGifts"}));
  EXPECT_FALSE(gc.isReady);
  EXPECT_FALSE(gc.BulbInfoTutorial);
  EXPECT_EQ(gc.MAX_LEVEL, 100);
}

TEST(SpineStartup, TheFirstLoadGrantFollowsTheUnlockedLevel) {
  const struct {
    Prefs stored;
    int coins;
  } cases[] = {
      {{{"unlockedLevel", 37}}, 300},
      {{{"unlockedLevel", 60}}, 500},
      {{{"unlockedLevel", 9}}, 100},
      {{{"unlockedLevel", 10}}, 100},
      {{{"unlockedLevel", 59}}, 500},
      {{{"unlockedLevel", 19}}, 100},
      {{{"unlockedLevel", 20}}, 200},
      {{{"unlockedLevel", 100}}, 500},
      {{{"unlockedLevel", 1}}, 100},
      {{{"unlockedLevel", 0}}, 100},
      {{{"unlockedLevel", -4}}, 100},  // stored values are used unchecked
      {{}, 100},                        // missing counts as 1
      {{{"unlockedLevel", 37}, {"myCoins", 777}}, 300},  // the grant replaces a stored balance
      {{{"unlockedLevel", 45}, {"firstLoad", 0}}, 400},
  };
  for (const auto& c : cases) {
    std::string name;
    for (auto& [k, v] : c.stored) name += k + "=" + std::to_string(v) + " ";
    SCOPED_TRACE(name.empty() ? "empty store" : name);
    MainSceneRun run(c.stored);
    EXPECT_EQ(run.gc().Coins, c.coins);
    Prefs p = run.Prefs();
    EXPECT_EQ(p["myCoins"], c.coins);
    EXPECT_EQ(p["firstLoad"], 1);
    EXPECT_EQ(p["stoneBreakers"], 4);
    EXPECT_EQ(run.Text("txtCoins"), std::to_string(c.coins));
  }
}

TEST(SpineStartup, NoGrantOnceFirstLoadIsSet) {
  const struct {
    Prefs stored;
    int coins;
    bool myCoinsStored;
  } cases[] = {
      {{{"firstLoad", 1}, {"myCoins", 250}, {"unlockedLevel", 37}, {"stoneBreakers", 1}}, 250, true},
      {{{"firstLoad", 1}, {"myCoins", 0}}, 0, true},
      {{{"firstLoad", 1}}, 100, false},  // the start-up default, shown but not stored
      {{{"firstLoad", 5}, {"myCoins", 42}}, 42, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    MainSceneRun run(c.stored);
    EXPECT_EQ(run.gc().Coins, c.coins);
    EXPECT_EQ(run.Text("txtCoins_M"), std::to_string(c.coins));
    Prefs p = run.Prefs();
    EXPECT_EQ(p.count("myCoins") == 1, c.myCoinsStored);
    EXPECT_EQ(p["firstLoad"], c.stored.at("firstLoad"));
    // PowerUps.FirstLoad is not called again: a stored stock stays.
    if (c.stored.count("stoneBreakers")) {
      EXPECT_EQ(p["stoneBreakers"], c.stored.at("stoneBreakers"));
    }
  }
}

TEST(SpineStartup, EveryRunCountsOnceAndTheGrantComesOnlyOnce) {
  TempDir dir;
  const std::string db = dir / "prefs.db";
  for (int runNo = 1; runNo <= 3; ++runNo) {
    SCOPED_TRACE("run " + std::to_string(runNo));
    MainSceneRun run({}, SqlitePreferenceStore::Open(db), nullptr, dir.Path());
    run.Frames(10);
    EXPECT_EQ(run.Prefs()["playCount"], runNo);
    EXPECT_EQ(run.gc().Coins, runNo == 1 ? 100 : 130);
    if (runNo == 1) {
      // Spent and earned coins are what later runs start with.
      run.gc().Coins = 130;
      run.engine().Prefs().SetInt("myCoins", 130);
    }
  }
}

TEST(SpineStartup, TheStoredNotificationChoiceIsReapplied) {
  const struct {
    std::optional<int> stored;
    bool notification;
    std::optional<int> storedAfter;
    size_t reminders;
  } cases[] = {
      {std::nullopt, true, 0, 1},  // missing is 0: reminders on, the six-hour reminder scheduled
      {0, true, 0, 1},
      {1, false, 1, 0},             // off: every pending reminder cancelled
      {7, true, 7, 0},              // neither: nothing re-applied, the toggle keeps its default
      {-1, true, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "missing");
    Prefs stored;
    if (c.stored) stored[GameController::Notification_OFF_Key] = *c.stored;
    MainSceneRun run(stored);
    GameController& gc = run.gc();
    EXPECT_EQ(gc.notification, c.notification);
    Prefs p = run.Prefs();
    ASSERT_TRUE(p.count("Notification_Key"));
    EXPECT_EQ(p["Notification_Key"], *c.storedAfter);
    const auto& pending = run.engine().Notifications().Pending();
    ASSERT_EQ(pending.size(), c.reminders);
    if (c.reminders) {
      EXPECT_EQ(pending[0].delaySeconds, 21600);
    }
    if (c.stored == 0 || c.stored == 1) {
      ASSERT_EQ(gc.notificationImg.size(), 2u);
      EXPECT_EQ(gc.notificationImg[0]->ActiveSelf(), c.notification) << "the 'on' image";
      EXPECT_EQ(gc.notificationImg[1]->ActiveSelf(), !c.notification) << "the 'off' image";
    }
  }
}

TEST(SpineStartup, TheReplayTutorialButtonFollowsTheTutorialFlags) {
  const struct {
    int firstTimeComplete, tutorialDone;
    bool interactable;
    int tutorialDoneAfter;
  } cases[] = {
      {0, 0, false, 0}, {0, 1, false, 1}, {1, 0, true, 1}, {1, 1, true, 1}, {2, 1, true, 1}, {2, 0, false, 0},
  };
  for (auto c : cases) {
    SCOPED_TRACE("First_Time_Tutorial_Complete_Key=" + std::to_string(c.firstTimeComplete) +
                 " M_Tutorial_Key=" + std::to_string(c.tutorialDone));
    MainSceneRun run({{"First_Time_Tutorial_Complete_Key", c.firstTimeComplete}, {"M_Tutorial_Key", c.tutorialDone}});
    ASSERT_NE(run.gc().TutorialBtn, nullptr);
    EXPECT_EQ(run.gc().TutorialBtn->button->interactable, c.interactable);
    EXPECT_EQ(run.Prefs()["M_Tutorial_Key"], c.tutorialDoneAfter);
  }
}

TEST(SpineStartup, RatedDecidesWhetherTheRateDialogMayBeOffered) {
  for (auto [rated, ask] : {std::pair{0, true}, {1, false}, {3, false}}) {
    MainSceneRun run({{"rated", rated}});
    EXPECT_EQ(run.gc().askForRate, ask) << "rated " << rated;
    EXPECT_FALSE(run.Shown("rateDialog"));
  }
}

TEST(SpineStartup, AFinishedTutorialRefreshesTheLevelLocksAtOnce) {
  const struct {
    Prefs stored;
    int lastOpen;  // buttons 1..lastOpen are open, the rest show their lock; all show their number
  } cases[] = {{{{"M_Tutorial_Key", 1}, {"unlockedLevel", 3}}, 3},
               {{{"M_Tutorial_Key", 1}}, 1},
               {{{"M_Tutorial_Key", 1}, {"unlockedLevel", 100}}, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastOpen);
    MainSceneRun run(c.stored);
    SceneObject* levels = run.gc().levels;
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->ChildCount(), 100);
    for (int n = 1; n <= 100; ++n) {
      SceneObject* b = levels->Child(n - 1);
      ASSERT_EQ(b->Child(1)->ActiveSelf(), n > c.lastOpen) << "lock of level " << n;
      ASSERT_TRUE(b->Child(0)->ActiveSelf()) << "number of level " << n;
    }
  }
}

// ---- start-up order ----

// Created ahead of the real scene: its Awake runs first, its Start runs first of all Starts.
class StartupProbe : public Behaviour {
 public:
  struct Seen {
    bool ran = false;
    bool messageLog = false, notifications = false, gameController = false, menus = false;
    std::vector<std::string> writesBeforeAnyStart{"not seen"};
  };
  explicit StartupProbe(Seen* seen) : seen_(seen) {}
  void Start() override {
    seen_->ran = true;
    seen_->messageLog = MessageLOG::_instance != nullptr;
    seen_->notifications = NotificationController::_instance != nullptr;
    seen_->gameController = GameController::self != nullptr;
    seen_->menus = MenuController::self != nullptr;
    if (auto* rec = dynamic_cast<RecordingStore*>(&engine().Prefs())) seen_->writesBeforeAnyStart = rec->writes;
  }

 private:
  Seen* seen_;
};

TEST(SpineStartupOrder, InstanceFieldsAreSetBeforeAnyStartUpRuns) {
  StartupProbe::Seen seen;
  MainSceneRun run({}, nullptr, [&](Engine& e) {
    e.Create("Probe")->AddBehaviour<StartupProbe>(&seen);
    Scenes::BuildMainScene(e);
  });
  ASSERT_TRUE(seen.ran);
  EXPECT_TRUE(seen.messageLog);
  EXPECT_TRUE(seen.notifications);
  EXPECT_TRUE(seen.gameController);
  EXPECT_TRUE(seen.menus);
  // The probe's Start ran before any other: none of the real start-ups had written anything.
  EXPECT_TRUE(seen.writesBeforeAnyStart.empty()) << seen.writesBeforeAnyStart.front();
  EXPECT_FALSE(run.recording()->writes.empty()) << "the real start-ups did write afterwards";
}

TEST(SpineStartupOrder, TheMessageLogAndNotificationsComeFirstAndTheControllerBeforeTheRecords) {
  MainSceneRun run;
  // Behaviours wake and start in creation order (pinned by the engine tests); objects are
  // numbered in creation order.
  std::vector<SceneObject*> holders;
  std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
    if (!o->Behaviours().empty()) holders.push_back(o);
    for (auto& c : o->Children()) visit(c.get());
  };
  visit(run.engine().WorldRoot());
  visit(run.engine().Canvas());
  std::sort(holders.begin(), holders.end(), [](SceneObject* a, SceneObject* b) { return a->Id() < b->Id(); });
  ASSERT_GE(holders.size(), 4u);
  EXPECT_EQ(holders[0]->name, "MessageLOG");
  EXPECT_EQ(holders[1]->name, "NotificationController");
  auto at = [&](const std::string& name) {
    for (size_t i = 0; i < holders.size(); ++i)
      if (holders[i]->name == name) return static_cast<int>(i);
    ADD_FAILURE() << name << " holds no behaviour";
    return -1;
  };
  EXPECT_LT(at("GameController"), at("CountSteps"));

  // What the order does: the controller's start-up writes the run counter before the records
  // store checks its file, ...
  const auto& writes = run.recording()->writes;
  auto firstWrite = [&](const std::string& key) {
    auto it = std::find(writes.begin(), writes.end(), key);
    EXPECT_NE(it, writes.end()) << key << " was not written";
    return it - writes.begin();
  };
  EXPECT_LT(firstWrite("playCount"), firstWrite("FileCheckKey"));
  // ... the reminder the controller schedules survives the notification controller's cancel,
  // which ran first, ...
  EXPECT_EQ(run.engine().Notifications().Pending().size(), 1u);
  // ... and the records store's first line reached the on-screen log.
  ASSERT_NE(MessageLOG::_instance, nullptr);
  EXPECT_NE(MessageLOG::_instance->TakeNewLines().find("File Created"), std::string::npos);
}

TEST(SpineStartupOrder, TheStartSceneLoadsTheMainSceneAfterTwoSeconds) {
  TempDir dir;  // never the player's own data folder
  Engine::Services s;
  s.folder = std::make_unique<DataFolder>(dir.Path());
  Engine e(std::move(s));
  NetworkClients::Register(e);
  Scenes::Register(e);
  e.LoadScene(0);
  EXPECT_EQ(e.ActiveScene(), 0);
  EXPECT_EQ(GameController::self, nullptr);
  for (int i = 0; i < 119; ++i) e.StepHeadless();
  EXPECT_EQ(e.ActiveScene(), 0);
  e.StepHeadless();
  EXPECT_EQ(e.ActiveScene(), 1);
  ASSERT_NE(GameController::self, nullptr);
  EXPECT_EQ(e.Prefs().GetInt("playCount"), 1);
}

}  // namespace
