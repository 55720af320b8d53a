// The rewards on the real main scene, with the device clock set: the timed gift and its two
// panels, the daily gift calendar, the daily reward dialog and coins for a rewarded video.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "aids/PowerUps.h"
#include "game/GameController.h"
#include "menus/MenuController.h"
#include "menus/MessageLOG.h"
#include "platform/Engine.h"
#include "platform/HouseAdNetwork.h"
#include "platform/StoreTestSupport.h"
#include "rewards/DailyGifts.h"
#include "rewards/GiftsController.h"
#include "scene/Scenes.h"
#include "services/Ads_Controller.h"
#include "services/NetworkClients.h"

namespace {

// 2024-05-10 12:00:00 UTC, and its clock value.
constexpr int64_t kNow = 1715342400;
// The start of a run on the scale of the stored times, which are ints. The subtraction is done in
// 64 bits and the difference is small enough for the cast to keep it whole.
constexpr int32_t C0 = static_cast<int32_t>(kNow - DeviceClock::kEpoch2017);
constexpr int32_t kHour = 3600;

// A player past the tutorial with 100 coins, 4 hammers and 4 portals.
std::map<std::string, int> Player() {
  // The payment checks measure from these amounts, so changing one here changes expected totals
  // all through the file. No calendar time is stored, so a world built from this alone opens the
  // gift calendar at start-up.
  return {{"M_Tutorial_Key", 1}, {"firstLoad", 1}, {"myCoins", 100}, {"stoneBreakers", 4}, {"portals", 4}};
}

// One headless run of the game on the main scene. The pointers are copied from the statics right
// after the scene loads, because a test may hold several worlds at once and a later one can
// replace the statics. The engine owns what they point to, so they are valid as long as it is.
struct RewardWorld {
  // Declared before the engine, so it is destroyed after it: the engine's data folder lies in this
  // directory.
  TempDir dir;
  std::unique_ptr<Engine> engine;
  // Not owned here; the engine's services hold the clock, and this pointer lets a test set the
  // time.
  SimulatedClock* clock = nullptr;
  GameController* gc = nullptr;
  GiftsController* gifts = nullptr;
  DailyGifts* daily = nullptr;
  PowerUps* powerUps = nullptr;
  std::vector<std::string> log;

  // Preferences go into the store before the scene loads, because the rewards read them at
  // start-up. A fixed seed makes the random gifts repeat from run to run.
  explicit RewardWorld(const std::map<std::string, int>& prefs, int64_t unixNow = kNow, uint32_t seed = 7) {
    auto store = std::make_unique<MemoryPreferenceStore>();
    for (auto& [k, v] : prefs) store->SetInt(k, v);
    Engine::Services s;
    s.store = std::move(store);
    s.folder = std::make_unique<DataFolder>(dir.Path());
    s.random = std::make_unique<RandomSource>(seed);
    // Time follows the engine's ticks, so stepping frames also moves the clock. The clock is made
    // before the engine, hence the 0 while there is none. The lambda holds this, so a RewardWorld
    // must stay where it was built.
    auto c = std::make_unique<SimulatedClock>(unixNow, [this] { return engine ? engine->UnscaledTicks() : 0; });
    clock = c.get();
    s.clock = std::move(c);
    engine = std::make_unique<Engine>(std::move(s));
    NetworkClients::Register(*engine);
    Scenes::Register(*engine);
    engine->LoadScene(1);
    gc = GameController::self;
    gifts = GiftsController::_instance;
    daily = DailyGifts::_Instance;
    powerUps = gc->powerUps;
    // Gathers what start-up logged, so a test can ask about it later.
    TakeLog();
  }
  PreferenceStore& Prefs() { return engine->Prefs(); }
  HouseAdNetwork& House() { return *engine->Adverts().Find<HouseAdNetwork>(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->StepHeadless();
  }
  // Turns seconds into frames at 60 a second, rounded to the nearest: 1.02 s is 61 frames. Tests
  // add a few hundredths to land just past a tick.
  void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }
  int32_t Now() const { return engine->Clock().SecondsSince2017(); }
  // Moves the new messages into log, one entry for each line. Empty lines are dropped, and a last
  // line without a line feed is still taken.
  void TakeLog() {
    std::string lines = MessageLOG::_instance->TakeNewLines();
    size_t start = 0;
    while (start < lines.size()) {
      size_t nl = lines.find('\n', start);
      if (nl == std::string::npos) nl = lines.size();
      if (nl > start) log.push_back(lines.substr(start, nl - start));
      start = nl + 1;
    }
  }
  // Searches everything since start-up, so a line once logged stays found. A false result means
  // that it has not appeared in this world's run so far.
  bool Logged(const std::string& line) {
    TakeLog();
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  // A panel that cannot be found counts as not shown, so a check for false means something only
  // with the right name.
  bool Shown(const std::string& panel) const {
    SceneObject* p = engine->Dialogs().Find(panel);
    return p && p->ActiveInHierarchy();
  }
  int Coins() { return Prefs().GetInt("myCoins", 0); }
  int Hammers() { return Prefs().GetInt("stoneBreakers", 0); }
  int Portals() { return Prefs().GetInt("portals", 0); }
  // The index is zero-based, so day 1 is index 0. Child 2 of a day's button is the picture of its
  // state.
  std::string StateSprite(int dayIndex) const { return daily->DailyGiftsBtns->Child(dayIndex)->Child(2)->sprite->sprite; }
};

// Values in more replace those in base. The base is taken by value, so the caller's map is
// unchanged.
std::map<std::string, int> With(std::map<std::string, int> base, const std::map<std::string, int>& more) {
  for (auto& [k, v] : more) base[k] = v;
  return base;
}

// Today's calendar gift taken, so the calendar stays closed over the timed-gift tests.
std::map<std::string, int> CalendarTaken() { return {{"DailyGiftCollect_Time_Key", C0}}; }

// ---- timed gift ----

TEST(TimedGift, StartUpOverClockValues) {
  struct Case {
    const char* what;
    // With no value the key is left out of the store, which is how a first run looks.
    std::optional<int32_t> stored;  // "lastGiftCollectionTime"
    bool ready;
    int32_t remaining;
    std::string countdown;  // when not ready
    int32_t storedAfter;
  };
  // The wait is 600 s less the time since the collection: 65 s ago leaves 535 s, shown as 08 over
  // 55. A first run stores a time exactly 600 s back, which makes the gift ready at once.
  const Case cases[] = {
      {"first run", std::nullopt, true, 0, "", C0 - 600},
      {"collected 599 s ago", C0 - 599, false, 1, "00\n01", C0 - 599},
      {"collected 600 s ago", C0 - 600, true, 0, "", C0 - 600},
      {"collected 65 s ago", C0 - 65, false, 535, "08\n55", C0 - 65},
      // The clock was set back an hour after a collection: the game counts ten minutes of its
      // own, and the stored time stays, so the clock put right decides again.
      {"stored time an hour ahead", C0 + kHour, false, 600, "10\n00", C0 + kHour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto prefs = With(Player(), CalendarTaken());
    if (c.stored) prefs["lastGiftCollectionTime"] = *c.stored;
    RewardWorld w(prefs);
    EXPECT_EQ(w.gifts->isActivated, c.ready);
    EXPECT_EQ(w.gifts->remainingTime, c.remaining);
    // The default of -1 tells a key that was not written from any time expected here.
    EXPECT_EQ(w.Prefs().GetInt("lastGiftCollectionTime", -1), c.storedAfter);
    EXPECT_EQ(w.gifts->giftImage->ActiveSelf(), c.ready);
    EXPECT_EQ(w.gifts->timeText->ActiveSelf(), !c.ready);
    if (!c.ready) {
      EXPECT_EQ(w.gifts->timeText->text->text, c.countdown);
    }
    EXPECT_EQ(w.gifts->IsInvoking("Ticker"), !c.ready) << "a countdown runs only while the gift is not ready";
  }
}

// With the clock behind the stored collection the gift waits for ten minutes the game itself has
// seen pass: a pause does not start them again, and nothing rewrites the stored time.
TEST(TimedGift, AClockBehindTheCollectionWaitsTenMinutesOfPlay) {
  RewardWorld w(With(With(Player(), CalendarTaken()), {{"lastGiftCollectionTime", C0 + kHour}}));
  ASSERT_EQ(w.gifts->remainingTime, 600);
  // This is 18001 frames, one past 300 s, so the 300th tick has surely run.
  w.Seconds(300.02);
  EXPECT_EQ(w.gifts->remainingTime, 300);
  // Resuming normally works the countdown out again from the stored time. That time is still ahead
  // of the clock here, and starting again would put 600 back.
  w.engine->SendApplicationPause(true);
  w.engine->SendApplicationPause(false);
  EXPECT_EQ(w.gifts->remainingTime, 300) << "the countdown in progress is kept";
  // Up to 599 s of play, one short of ready; the next 1.05 s carries it past 600.
  w.Seconds(299);
  EXPECT_FALSE(w.gifts->isActivated);
  w.Seconds(1.05);
  EXPECT_TRUE(w.gifts->isActivated);
  EXPECT_EQ(w.Prefs().GetInt("lastGiftCollectionTime", 0), C0 + kHour);
}

TEST(TimedGift, CountdownTicksToReady) {
  // Collected 598 s ago, so two ticks remain.
  RewardWorld w(With(With(Player(), CalendarTaken()), {{"lastGiftCollectionTime", C0 - 598}}));
  EXPECT_EQ(w.gifts->timeText->text->text, "00\n02");
  w.Seconds(1.02);
  EXPECT_EQ(w.gifts->timeText->text->text, "00\n01");
  EXPECT_FALSE(w.gifts->isActivated);
  w.Seconds(1.0);
  EXPECT_TRUE(w.gifts->isActivated);
  EXPECT_TRUE(w.gifts->giftImage->ActiveSelf());
  EXPECT_FALSE(w.gifts->IsInvoking("Ticker"));
}

TEST(TimedGift, FirstPanelPaysItsFixedGiftOnceAndRestartsTheCountdown) {
  struct Case {
    int gift, coins, hammers, portals;
  };
  // Gift 0 pays 200 coins, 1 a hammer and 2 a portal. Gift 7 shows that a number past 2 pays as 2
  // does.
  const Case cases[] = {{0, 300, 4, 4}, {1, 100, 5, 4}, {2, 100, 4, 5}, {7, 100, 4, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gift);
    RewardWorld w(With(Player(), CalendarTaken()));
    w.Seconds(30);  // the gift became ready at start-up; it is collected 30 s later
    w.gifts->OpenGiftsPanel();
    EXPECT_TRUE(w.Shown("giftsPanel"));
    w.gifts->getGift(c.gift);
    // A second tap on the panel that stays open must not pay again.
    w.gifts->getGift(c.gift);
    EXPECT_EQ(w.Coins(), c.coins);
    EXPECT_EQ(w.Hammers(), c.hammers);
    EXPECT_EQ(w.Portals(), c.portals);
    EXPECT_FALSE(w.gifts->isActivated);
    EXPECT_EQ(w.Prefs().GetInt("lastGiftCollectionTime", 0), C0 + 30) << "the time of the collection, not of readiness";
    EXPECT_EQ(w.gifts->timeText->text->text, "10\n00");
    // The panel slides out, so it is checked half a second later.
    w.gifts->PanelClose();
    w.Seconds(0.5);
    EXPECT_FALSE(w.Shown("giftsPanel"));
  }
}

TEST(TimedGift, PanelsDoNothingWhileCounting) {
  RewardWorld w(With(With(Player(), CalendarTaken()), {{"lastGiftCollectionTime", C0 - 10}}));
  w.gifts->OpenGiftsPanel();
  w.gifts->OpenGiftsPanel2();
  w.gifts->CollectGift();
  // Six seconds outlast the second panel's whole timeline of five, so a payment started by mistake
  // would have shown itself.
  w.Seconds(6);
  EXPECT_FALSE(w.Shown("giftsPanel"));
  EXPECT_FALSE(w.Shown("giftPanel2"));
  EXPECT_EQ(w.Coins(), 100);
  EXPECT_EQ(w.Prefs().GetInt("lastGiftCollectionTime", 0), C0 - 10);
}

TEST(TimedGift, SecondPanelTimeline) {
  RewardWorld w(With(Player(), CalendarTaken()));
  // The gift is drawn at start-up, before the panel opens. The rest of the test reads the coin
  // icon and the coin total, so another gift would make it pointless.
  ASSERT_EQ(w.gifts->RandomGiftNo, 0) << "with no power-up met the gift is coins";
  SceneObject* highlight = w.gifts->CoinsIconGiftScreen->Child(2);
  w.gifts->OpenGiftsPanel2();
  EXPECT_TRUE(w.Shown("giftPanel2"));
  // Stops at frame 117, just before the payment at 2 s; the next six frames pass it. The later
  // waits of a second each therefore check at 3.05, 4.05 and 5.05 s.
  w.Seconds(1.95);
  EXPECT_EQ(w.Coins(), 100) << "2 s the panel alone";
  w.Seconds(0.1);
  // The amount is random, so it is measured here and the label, the advert amount and the final
  // total are compared with it.
  int paid = w.Coins() - 100;
  EXPECT_EQ(w.Prefs().GetInt("lastGiftCollectionTime", 0), C0 + 2) << "stored with the payment";
  EXPECT_GE(paid, 50);
  EXPECT_LE(paid, 100);
  EXPECT_EQ(w.gifts->numberOfCoinsAd, paid);
  EXPECT_EQ(highlight->text->text, std::to_string(paid) + "+");
  EXPECT_TRUE(w.gifts->GiftNo2[2]->ActiveSelf());
  EXPECT_TRUE(w.gifts->Confetti->ActiveSelf());
  EXPECT_FALSE(highlight->ActiveSelf());
  w.Seconds(1.0);
  EXPECT_TRUE(highlight->ActiveSelf()) << "the highlight at 3 s";
  w.Seconds(1.0);
  EXPECT_FALSE(highlight->ActiveSelf()) << "hidden at 4 s";
  // The gift still counts as ready for about three seconds after it is paid, until the collection
  // closes the panel. The last check on the coins shows that this gap pays nothing more.
  EXPECT_TRUE(w.gifts->isActivated);
  w.Seconds(1.0);
  EXPECT_FALSE(w.gifts->isActivated) << "collected at 5 s";
  EXPECT_EQ(w.Prefs().GetInt("lastGiftCollectionTime", 0), C0 + 2) << "the collection stores no second time";
  EXPECT_FALSE(w.gifts->GiftNo2[2]->ActiveSelf());
  EXPECT_FALSE(w.Shown("giftPanel2"));
  EXPECT_EQ(w.Coins(), 100 + paid) << "paid once";
}

TEST(TimedGift, SecondPanelGiftsByFeatureKeys) {
  struct Case {
    int hammerKey, portalKey;
    std::set<int> gifts;
  };
  // The portal key alone adds gift 1, but gift 2, the hammer, needs both keys. The hammer key
  // alone leaves coins as the one choice.
  const Case cases[] = {{0, 0, {0}}, {1, 0, {0}}, {0, 1, {0, 1}}, {1, 1, {0, 1, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hammer " << c.hammerKey << " portal " << c.portalKey);
    std::set<int> seen;
    // Each seed starts a new world because the draw happens at start-up. The 24 draws must between
    // them give the exact set, with no gift missing and none extra.
    for (uint32_t seed = 1; seed <= 24; ++seed) {
      RewardWorld w(With(With(Player(), CalendarTaken()), {{"HammerActiveKey", c.hammerKey}, {"PortalActiveKey", c.portalKey}}),
                    kNow, seed);
      seen.insert(w.gifts->RandomGiftNo);
      EXPECT_EQ(w.gifts->hammerGameobject->ActiveSelf(), c.hammerKey == 1);
      EXPECT_EQ(w.gifts->portalGameobject->ActiveSelf(), c.portalKey == 1);
      // One seed is enough to check the payment; the others serve just to collect draws.
      if (seed > 1) continue;
      w.gifts->OpenGiftsPanel2();
      w.Seconds(2.1);
      int gift = w.gifts->RandomGiftNo;
      EXPECT_EQ(w.Portals(), gift == 1 ? 5 : 4);
      EXPECT_EQ(w.Hammers(), gift >= 2 ? 5 : 4);
      EXPECT_EQ(w.Coins() > 100, gift == 0);
    }
    EXPECT_EQ(seen, c.gifts);
  }
}

TEST(TimedGift, ResumeRecomputesFromTheStoredTime) {
  RewardWorld w(With(With(Player(), CalendarTaken()), {{"lastGiftCollectionTime", C0 - 100}}));
  ASSERT_EQ(w.gifts->remainingTime, 500);
  w.engine->SendApplicationPause(true);
  EXPECT_TRUE(w.Logged("OnApplicationPause :  True"));
  // The clock now stands 800 s after the collection, more than the 600 s wait.
  w.clock->Set(kNow + 700);  // away for longer than the countdown
  w.engine->SendApplicationPause(false);
  EXPECT_TRUE(w.Logged("OnApplicationPause :  False"));
  // Plain subtraction gives 600 - 800 = -200, so the check allows values below zero as well as
  // zero.
  EXPECT_LE(w.gifts->remainingTime, 0);
  EXPECT_FALSE(w.gifts->isActivated) << "nothing changes until the next tick";
  // The next tick of the countdown is what turns a spent remainder into a ready gift.
  w.Seconds(1.05);
  EXPECT_TRUE(w.gifts->isActivated);
  w.engine->SendApplicationFocus(false);
  EXPECT_TRUE(w.Logged("OnApplicationFocus :  False"));
}

// ---- daily gift calendar ----

TEST(DailyCalendar, StartUpOverHoursSinceTheLastCollection) {
  struct Case {
    const char* what;
    std::optional<int32_t> collected;
    // The stored day is the next one to collect, so after day 1 the store holds 2.
    std::optional<int> storedDay;
    bool opens;
    // Stays 0 when the calendar does not open, because the day is not read then.
    int day;
    int ticks;  // days shown collected
    bool resetLogged;
  };
  // Under 24 hours nothing is due, between 24 and 48 the stored day follows, and past 48 the
  // calendar starts again at day 1 and logs a reset. After day 8 the stored 9 also leads to day 1,
  // but that is the normal round and logs no reset.
  const Case cases[] = {
      {"first run", std::nullopt, std::nullopt, true, 1, 0, true},
      {"23 hours after day 1", C0 - 23 * kHour, 2, false, 0, 0, false},
      {"25 hours after day 1", C0 - 25 * kHour, 2, true, 2, 1, false},
      {"47 hours after day 4", C0 - 47 * kHour, 5, true, 5, 4, false},
      {"49 hours after day 4", C0 - 49 * kHour, 5, true, 1, 0, true},
      {"25 hours after day 8", C0 - 25 * kHour, 9, true, 1, 0, false},
      // A day outside 1 to 9 in the store is brought back into range before the calendar reads it.
      {"a stored day of 0", C0 - 25 * kHour, 0, true, 1, 0, false},
      {"a stored day of 40", C0 - 25 * kHour, 40, true, 1, 0, false},
      // The clock was set back a day: nothing is due until it passes the stored time again.
      {"collection stored a day ahead", C0 + 24 * kHour, 3, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto prefs = Player();
    if (c.collected) prefs["DailyGiftCollect_Time_Key"] = *c.collected;
    if (c.storedDay) prefs["DailyGift_Day_Key"] = *c.storedDay;
    RewardWorld w(prefs);
    EXPECT_EQ(w.Shown("dailyGifts"), c.opens);
    EXPECT_EQ(w.daily->day, c.day);
    EXPECT_EQ(w.Logged("ResetDailyGifts"), c.resetLogged);
    if (c.opens) {
      for (int i = 0; i < 8; ++i) EXPECT_EQ(w.StateSprite(i), i < c.ticks ? "tick" : "giftBox") << "day " << i + 1;
      // The corrected day is written back too: a stored 40 reads as 1 afterwards.
      EXPECT_EQ(w.Prefs().GetInt("DailyGift_Day_Key", 0), c.day);
    }
  }
  RewardWorld setBack(With(Player(), {{"DailyGiftCollect_Time_Key", C0 + 24 * kHour}}));
  EXPECT_EQ(setBack.Prefs().GetInt("DailyGiftCollect_Time_Key", 0), C0 + 24 * kHour) << "the stored time is kept";
  // A day's wait less an elapsed time of minus one day: 86400 + 86400 = 172800 s.
  EXPECT_EQ(setBack.daily->remainingTime, 2 * 86400);
  EXPECT_FALSE(setBack.daily->GiftIsReady);
}

TEST(DailyCalendar, AGiftFallingDueDuringTheRunWaitsForTheNextStart) {
  RewardWorld w(With(Player(), {{"DailyGiftCollect_Time_Key", C0 - 23 * kHour}, {"DailyGift_Day_Key", 2}}));
  // The collection is now 25 hours old, which would open the calendar at a start-up.
  w.clock->Set(kNow + 2 * kHour);
  w.Seconds(2);
  EXPECT_FALSE(w.Shown("dailyGifts"));
}

TEST(DailyCalendar, CollectingPaysTheDaysGiftOnce) {
  struct Case {
    int day, unlocked;
    int coins, hammers, portals;
  };
  // The days pay 25, 50, 75 and 100 coins, and day 8 pays 100 as day 4 does. Day 3 depends on
  // progress: with level 13 unlocked it pays coins, with 14 a hammer and a portal instead.
  const Case cases[] = {{1, 1, 125, 4, 4},  {2, 5, 150, 4, 4},  {3, 13, 175, 4, 4},
                        {3, 14, 100, 5, 5}, {4, 30, 200, 4, 4}, {8, 30, 200, 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "day " << c.day << " unlocked " << c.unlocked);
    RewardWorld w(With(Player(), {{"DailyGiftCollect_Time_Key", C0 - 25 * kHour},
                                  {"DailyGift_Day_Key", c.day},
                                  {"unlockedLevel", c.unlocked}}));
    ASSERT_EQ(w.daily->day, c.day);
    SceneObject* button = w.daily->DailyGiftsBtns->Child(c.day - 1);
    // Another day's button does nothing.
    w.daily->GetYourGiftBtn(c.day == 8 ? 1 : c.day + 1);
    EXPECT_TRUE(w.daily->GiftIsReady);
    w.daily->GetYourGiftBtn(c.day);
    // The payment comes later, but the gift stops being ready at the first call, so this second
    // one finds nothing to collect.
    w.daily->GetYourGiftBtn(c.day);
    EXPECT_FALSE(w.daily->GiftIsReady);
    EXPECT_TRUE(w.daily->Confetti->ActiveSelf());
    // The state picture gives way at once to child 3, and the opened gift, child 1, follows after
    // half a second.
    EXPECT_FALSE(button->Child(2)->ActiveSelf());
    EXPECT_TRUE(button->Child(3)->ActiveSelf());
    w.Seconds(0.55);
    EXPECT_TRUE(button->Child(1)->ActiveSelf()) << "the opened gift after 0.5 s";
    EXPECT_EQ(w.Coins(), 100) << "paid only after another second";
    // Nothing of the collection is stored before the gift is paid.
    EXPECT_EQ(w.Prefs().GetInt("DailyGift_Day_Key", 0), c.day);
    // With both values unchanged, a run that ended here would find the gift still due at the next
    // start.
    EXPECT_EQ(w.Prefs().GetInt("DailyGiftCollect_Time_Key", 0), C0 - 25 * kHour);
    // Brings the run to 1.55 s, just past the payment at 1.5 s. The clock counts whole seconds, so
    // the stored time is C0 + 1.
    w.Seconds(1.0);
    EXPECT_EQ(w.Coins(), c.coins);
    // Day 8 stores 9, which the next start turns into day 1.
    EXPECT_EQ(w.Prefs().GetInt("DailyGift_Day_Key", 0), c.day + 1);
    EXPECT_EQ(w.Prefs().GetInt("DailyGiftCollect_Time_Key", 0), C0 + 1);
    EXPECT_EQ(w.Hammers(), c.hammers);
    EXPECT_EQ(w.Portals(), c.portals);
    w.Seconds(2.0);
    EXPECT_FALSE(button->Child(1)->ActiveSelf());
    EXPECT_TRUE(button->Child(2)->ActiveSelf());
    EXPECT_EQ(w.StateSprite(c.day - 1), "tick");
    w.daily->CloseDailyGiftPanel();
    // Leaves time for the panel to close before it is looked for.
    w.Seconds(0.3);
    EXPECT_FALSE(w.Shown("dailyGifts"));
    w.Seconds(2);
    EXPECT_FALSE(w.daily->Confetti->ActiveSelf());
    EXPECT_EQ(w.Coins(), c.coins) << "paid once";
  }
}

TEST(DailyCalendar, TheBackKeyClosesTheCalendarBeforeTheMenu) {
  RewardWorld w(Player());
  ASSERT_TRUE(w.Shown("dailyGifts"));
  w.engine->QueueBack();
  w.Seconds(0.5);
  EXPECT_FALSE(w.Shown("dailyGifts"));
  EXPECT_EQ(MenuController::self->selectedMenu, MenuState::MAIN);
}

// The due day's picture shakes while the calendar shows; closed with the gift still due, the
// calendar shakes nothing out of sight (the menu under it would redraw every second).
TEST(DailyCalendar, TheDueDayShakesOnlyWhileTheCalendarShows) {
  RewardWorld w(Player());
  ASSERT_TRUE(w.Shown("dailyGifts"));
  // The days count from 1 and the pictures from 0.
  SceneObject* due = w.daily->StateImage(w.daily->day - 1);
  ASSERT_TRUE(due);
  // Looks after every frame and stops at the first tween on the picture. A single look at the end
  // of the wait could fall between two shakes and miss them.
  auto shakes = [&](double seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      w.Step();
      if (w.engine->TweenCount(due) > 0) return true;
    }
    return false;
  };
  EXPECT_TRUE(shakes(1.5));
  w.daily->CloseDailyGiftPanel();
  w.Seconds(0.6);
  ASSERT_FALSE(w.Shown("dailyGifts"));
  EXPECT_TRUE(w.daily->GiftIsReady) << "closing does not collect";
  // Three seconds cover several of the shakes that come about once a second while the calendar
  // shows.
  EXPECT_FALSE(shakes(3));
}

// ---- daily reward dialog ----

TEST(DailyReward, OfferedOncePerLocalCalendarDay) {
  // The expected days come from the same local-time conversion as the game's, so the test does not
  // depend on the machine's zone. The date is in May, so the days just before and after it stay in
  // the same year.
  DateTime today = DeviceClock::ToLocal(kNow);
  struct Case {
    const char* what;
    int rewardDay, rewardYear;
    bool offered;
  };
  // The year decides first and the day of the year only within one year. A stored day five later
  // is still past when its year is last year, and day 1 of next year is still ahead.
  const Case cases[] = {
      {"never taken", 0, 0, true},
      {"taken today", today.dayOfYear, today.year, false},
      {"taken yesterday", today.dayOfYear - 1, today.year, true},
      {"taken on a later day (clock set back)", today.dayOfYear + 1, today.year, false},
      {"taken last year on a later day", today.dayOfYear + 5, today.year - 1, true},
      {"taken next year on an earlier day (clock set back across a new year)", 1, today.year + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RewardWorld w(With(With(Player(), CalendarTaken()), {{"rewardDay", c.rewardDay}, {"rewardYear", c.rewardYear}}));
    EXPECT_EQ(w.gc->btnDailyReward->ActiveSelf(), c.offered);
  }
}

TEST(DailyReward, NewYearOffersItAgain) {
  // Noon of 31 December 2025 and of 1 January 2026, in whatever zone the machine keeps.
  const int64_t dec31 = 1767182400, jan1 = dec31 + 86400;
  RewardWorld first(With(Player(), CalendarTaken()), dec31);
  ASSERT_TRUE(first.gc->btnDailyReward->ActiveSelf());
  first.gc->DailyRewardHandler();
  // A copy of the store, so the two later worlds start from the same state without sharing
  // anything with the first.
  auto stored = first.Prefs().All();
  EXPECT_EQ(stored["rewardYear"], DeviceClock::ToLocal(dec31).year);
  EXPECT_EQ(stored["rewardDay"], DeviceClock::ToLocal(dec31).dayOfYear);
  RewardWorld sameDay(stored, dec31 + 60);
  EXPECT_FALSE(sameDay.gc->btnDailyReward->ActiveSelf());
  // By UTC the day of the year falls from 365 to 1, so comparing days alone would withhold the
  // reward; the later year is what offers it.
  RewardWorld next(stored, jan1);
  EXPECT_TRUE(next.gc->btnDailyReward->ActiveSelf());
}

TEST(DailyReward, PaysOneOfItsRewardsWithItsMessageAndPicture) {
  std::set<std::string> kinds;
  // Stops as soon as all three kinds have been seen, so 40 worlds are the upper limit and not the
  // usual cost.
  for (uint32_t seed = 1; seed <= 40 && kinds.size() < 3; ++seed) {
    SCOPED_TRACE(seed);
    RewardWorld w(With(Player(), CalendarTaken()), kNow, seed);
    w.gc->DailyRewardHandler();
    EXPECT_TRUE(w.Shown("dailyRewardDialog"));
    EXPECT_FALSE(w.gc->btnDailyReward->ActiveSelf());
    // Child 0 of this area holds the three pictures, in the order coins, hammers, portals, and
    // child 1 holds the message.
    SceneObject* area = w.gc->dailyRewardDialog->Child(2);
    std::string msg = area->Child(1)->text->text;
    // The handler pays at once, so the differences from the starting 100, 4 and 4 can be read
    // without stepping. The first that is not zero tells the kind of reward.
    int coins = w.Coins() - 100, hammers = w.Hammers() - 4, portals = w.Portals() - 4;
    int shownPicture = -1, shownCount = 0;
    for (int i = 0; i < 3; ++i)
      if (area->Child(0)->Child(i)->ActiveSelf()) shownPicture = i, ++shownCount;
    EXPECT_EQ(shownCount, 1);
    if (coins) {
      kinds.insert("coins");
      EXPECT_TRUE(coins == 10 || coins == 20 || coins == 30 || coins == 40) << coins;
      EXPECT_EQ(msg, "You got <color=green>" + std::to_string(coins) + "</color> Coins");
      EXPECT_EQ(shownPicture, 0);
      // The controller keeps its own coin count and a label beside the store, and a payment must
      // bring all three into line.
      EXPECT_EQ(w.gc->Coins, w.Coins());
      EXPECT_EQ(w.gc->txtCoins_M->text->text, std::to_string(w.Coins()));
      // The coin shower plays over the dialog, on the main menu.
      EXPECT_TRUE(w.gc->coinsAnimation->ActiveInHierarchy());
    } else if (hammers) {
      kinds.insert("hammers");
      EXPECT_TRUE(hammers >= 1 && hammers <= 3) << hammers;
      EXPECT_EQ(msg, "You got <color=green>" + std::to_string(hammers) + "</color> Stone Breakers");
      EXPECT_EQ(shownPicture, 1);
      EXPECT_EQ(portals, 0);
    } else {
      kinds.insert("portals");
      EXPECT_TRUE(portals >= 1 && portals <= 3) << portals;
      EXPECT_EQ(msg, "You got <color=green>" + std::to_string(portals) + "</color> Portals");
      EXPECT_EQ(shownPicture, 2);
    }
    DateTime today = DeviceClock::ToLocal(kNow);
    EXPECT_EQ(w.Prefs().GetInt("rewardDay", 0), today.dayOfYear);
    EXPECT_EQ(w.Prefs().GetInt("rewardYear", 0), today.year);
    w.engine->QueueBack();
    w.Step();
    EXPECT_FALSE(w.Shown("dailyRewardDialog")) << "the back key closes the dialog";
    // Taken today: a second call pays nothing and shows nothing.
    const auto before = w.Prefs().All();
    w.gc->DailyRewardHandler();
    // Compares the whole store, so a repeated call may not even rewrite the day of the reward.
    EXPECT_EQ(w.Prefs().All(), before);
    EXPECT_FALSE(w.Shown("dailyRewardDialog"));
  }
  EXPECT_EQ(kinds.size(), 3u) << "all three kinds of reward within 40 seeds";
}

// ---- coins for a rewarded video ----

TEST(WatchAnAd, NoVideoReadyLeavesThePopupOpenAndPaysNothing) {
  RewardWorld w(With(Player(), CalendarTaken()));
  // Leaves no video to show, so the confirm has to take its failing path.
  w.House().SetFillAll(HouseAdNetwork::Fill::Empty);
  w.gc->BtnWatchAnAd();
  w.Seconds(0.5);
  EXPECT_TRUE(w.Shown("watchAnAdPopup"));
  EXPECT_TRUE(w.gc->Overlay->ActiveSelf());
  w.gc->WatchAdConfirm();
  EXPECT_TRUE(w.Logged("Has_Rewarded Not Found"));
  // Longer than the 4 s that a payment takes after a video starts.
  w.Seconds(5);
  EXPECT_TRUE(w.Shown("watchAnAdPopup"));
  EXPECT_EQ(w.Coins(), 100);
  EXPECT_EQ(w.House().CurrentCard(), nullptr) << "no advert went on screen";
}

TEST(WatchAnAd, AReadyVideoPays300FourSecondsLaterOnceForTwoConfirms) {
  RewardWorld w(With(Player(), CalendarTaken()));
  HouseAdNetwork& house = w.House();
  house.SetFillAll(HouseAdNetwork::Fill::Ready);
  w.gc->BtnWatchAnAd();
  w.Seconds(0.5);
  w.gc->WatchAdConfirm();
  ASSERT_TRUE(house.CurrentCard());
  EXPECT_EQ(house.CurrentCard()->kind, HouseAdNetwork::Kind::Rewarded);
  w.Seconds(1);
  // Coins stored by another part meanwhile are kept.
  w.Prefs().SetInt("myCoins", 150);
  w.gc->WatchAdConfirm();
  EXPECT_TRUE(w.Logged("Has_Rewarded"));
  // Reaches 3.9 s after the first confirm, and the next step 4.1 s. The payment between them is
  // timed from the first confirm; counted from the second it would come at 5 s.
  w.Seconds(2.9);
  EXPECT_EQ(w.Coins(), 150);
  w.Seconds(0.2);
  EXPECT_EQ(w.Coins(), 450);
  EXPECT_TRUE(w.Logged("WatchAnAdscoins"));
  for (SceneObject* t : {w.gc->txtCoins, w.gc->txtCoins_M}) EXPECT_EQ(t->text->text, "450");
  for (SceneObject* t : w.gc->txtCoins_M2) EXPECT_EQ(t->text->text, "450");
  // Goes well past the time at which the second confirm would have paid.
  w.Seconds(5);
  EXPECT_EQ(w.Coins(), 450) << "the second confirm before the payment paid nothing";
  EXPECT_EQ(house.CurrentCard(), nullptr) << "the one card has run its countdown";
  EXPECT_FALSE(w.Shown("watchAnAdPopup"));
  EXPECT_FALSE(w.gc->Overlay->ActiveSelf());
  // Once paid, the next confirm asks for a video again.
  w.gc->BtnWatchAnAd();
  w.Seconds(0.5);
  w.gc->WatchAdConfirm();
  EXPECT_TRUE(house.CurrentCard()) << "a second video went on screen";
  // Just past the 4 s delay of the new video: 450 + 300 = 750.
  w.Seconds(4.1);
  EXPECT_EQ(w.Coins(), 750);
}

TEST(WatchAnAd, CancelSlidesThePopupOutWithoutAnAdvert) {
  RewardWorld w(With(Player(), CalendarTaken()));
  // A video is ready, so the empty screen at the end comes from the cancel and not from a lack of
  // adverts.
  w.House().SetFillAll(HouseAdNetwork::Fill::Ready);
  w.gc->BtnWatchAnAd();
  w.Seconds(0.5);
  w.gc->CancelWatchAnAd();
  w.Seconds(0.5);
  EXPECT_FALSE(w.Shown("watchAnAdPopup"));
  EXPECT_FALSE(w.gc->Overlay->ActiveSelf());
  EXPECT_EQ(w.House().CurrentCard(), nullptr);
  EXPECT_EQ(w.Coins(), 100);
}

}  // namespace
