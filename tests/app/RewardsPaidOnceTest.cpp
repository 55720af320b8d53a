// Every reward pays exactly once, whatever a player does around its payment: the back key, a
// second press, a kill or a quit while it is being paid, a clock set back and put right again.
// Each case is a few runs of the real binary on one data folder; a last start then shows what
// they left: the coins paid in all and the rewards' stored keys.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "PipedGame.h"
#include "platform/DeviceClock.h"
#include "platform/StoreTestSupport.h"

namespace {

using nlohmann::json;
using runner_test::PipedGame;
using runner_test::Shown;

constexpr int32_t ClockOf(int64_t unix) { return static_cast<int32_t>(unix - DeviceClock::kEpoch2017); }

// 2024-05-10 12:00:00 UTC.
constexpr int32_t C = ClockOf(1715342400);
constexpr int32_t kHour = 3600;
// Noon UTC of 30 December 2025, 1 January 2026 and 2 January 2026: the same dates in local time
// wherever the machine keeps its zone.
constexpr int32_t kDec30 = ClockOf(1767096000);
constexpr int32_t kJan1 = ClockOf(1767268800);
constexpr int32_t kJan2 = ClockOf(1767355200);

struct GameRun {
  int32_t clock;  // the device clock as the run starts
  // Lines run once the main menu shows. `?NAME LINE` runs LINE only when the dump shows NAME (a
  // panel on screen, or a flag of `gifts` that is true): a player taps only what is offered.
  std::string script;
  bool kill = false;  // killed after the script instead of quitting
};

struct StoredKey {
  const char* key;
  int lo, hi;  // the stored value lies in [lo, hi]
};

struct Case {
  const char* name;
  std::vector<std::string> prefs;  // stored before the first run's main scene starts
  std::vector<GameRun> runs;
  int32_t checkClock;  // a last start that only looks
  // What the runs paid: the calendar's fixed amounts, and how many timed gifts (50 to 100 coins
  // each, read from their panel) and daily rewards (read from their dialog).
  int calendarCoins, timedGifts, dailyRewards;
  std::vector<StoredKey> keys;
  // What the last start offers.
  bool timedReady;
  int calendarDay;
  bool rewardOffered;
};

// A player who took today's calendar gift an hour before C, so that the calendar stays closed.
const std::vector<std::string> kCalendarTaken = {"pref DailyGiftCollect_Time_Key " + std::to_string(C - kHour),
                                                 "pref DailyGift_Day_Key 2"};

const char* const kOpenPanel2 = "press GiftsController.OpenGiftsPanel2\n";
const std::string kTakeDailyReward =
    "?dailyGifts press DailyGifts.CloseDailyGiftPanel\nwait 0.5\n?dailyRewardOffered press GameController.DailyRewardHandler\nwait 0.5";

int LocalDay(int32_t clock) { return DeviceClock::ToLocal(DeviceClock::kEpoch2017 + clock).dayOfYear; }
int LocalYear(int32_t clock) { return DeviceClock::ToLocal(DeviceClock::kEpoch2017 + clock).year; }

std::vector<Case> Cases() {
  return {
      {"BackKeyOnTheSecondPanelThreeTimes",
       kCalendarTaken,
       {{C, std::string() + kOpenPanel2 + "wait 0.2\n?giftPanel2 key back\n" + kOpenPanel2 + "wait 0.2\n?giftPanel2 key back\n" +
                kOpenPanel2 + "wait 0.2\n?giftPanel2 key back\nwait 6"}},
       C + 60, 0, 1, 0,
       {{"lastGiftCollectionTime", C + 4, C + 5}},
       false, 0, true},
      {"SecondPressOfTheGiftButtonAfterTheGiftShowed",
       kCalendarTaken,
       {{C, std::string() + kOpenPanel2 + "wait 2.5\n" + kOpenPanel2 + "wait 6"}},
       C + 60, 0, 1, 0,
       {{"lastGiftCollectionTime", C + 4, C + 5}},
       false, 0, true},
      // The shop's free gift opens the first panel, whose 200 coins must not pay the same gift again.
      {"ShopsFreeGiftAfterTheSecondPanelPaid",
       kCalendarTaken,
       {{C, std::string() + kOpenPanel2 +
                "wait 2.2\nkey back\npress MenuController.ShopPanelOpen\nwait 0.5\npress GiftsController.OpenGiftsPanel\n"
                "wait 0.5\n?giftsPanel press GiftsController.getGift 0\nwait 6"}},
       C + 60, 0, 1, 0,
       {{"lastGiftCollectionTime", C + 4, C + 5}},
       false, 0, true},
      // Paid at 2 s, collected at 5 s: a kill at 3 s keeps the payment and its collection.
      {"KillBetweenTheGiftsPaymentAndItsCollection",
       kCalendarTaken,
       {{C, std::string() + kOpenPanel2 + "wait 3", true}, {C + 60, std::string() + "?isActivated " + kOpenPanel2 + "wait 6"}},
       C + 120, 0, 1, 0,
       {{"lastGiftCollectionTime", C + 4, C + 5}},
       false, 0, true},
      // Killed before the payment: the gift is still there for the next start.
      {"KillBeforeTheGiftsPayment",
       kCalendarTaken,
       {{C, std::string() + kOpenPanel2 + "wait 1", true}, {C + 60, std::string() + "?isActivated " + kOpenPanel2 + "wait 6"}},
       C + 120, 0, 1, 0,
       {{"lastGiftCollectionTime", C + 64, C + 65}},
       false, 0, true},
      {"TimedGiftWithTheClockSetBackAnHourThenPutRight",
       kCalendarTaken,
       {{C, std::string() + kOpenPanel2 + "wait 6"},
        {C - kHour, std::string() + "?isActivated " + kOpenPanel2 + "wait 3"},
        {C + 120, std::string() + "?isActivated " + kOpenPanel2 + "wait 3"}},
       C + 180, 0, 1, 0,
       {{"lastGiftCollectionTime", C + 4, C + 5}},
       false, 0, true},
      {"CalendarWithTheClockSetBackThirtyHoursThenPutRight",
       {},
       {{C, "press DailyGifts.GetYourGiftBtn 1\nwait 2"},
        {C - 30 * kHour, "?dailyGifts press DailyGifts.GetYourGiftBtn 2\nwait 2"},
        {C + kHour, "?dailyGifts press DailyGifts.GetYourGiftBtn 2\nwait 2"}},
       C + 2 * kHour, 25, 0, 0,
       {{"DailyGift_Day_Key", 2, 2}, {"DailyGiftCollect_Time_Key", C + 3, C + 4}},
       true, 0, true},
      // The calendar pays 1.5 s after the tap; a quit before leaves the day to collect at the next start.
      {"QuitWithinASecondOfACalendarTap",
       {},
       {{C, "press DailyGifts.GetYourGiftBtn 1\nwait 1"}, {C + 60, "?dailyGifts press DailyGifts.GetYourGiftBtn 1\nwait 2"}},
       C + 120, 25, 0, 0,
       {{"DailyGift_Day_Key", 2, 2}, {"DailyGiftCollect_Time_Key", C + 63, C + 64}},
       true, 0, true},
      {"KillJustAfterTheCalendarPaid",
       {},
       {{C, "press DailyGifts.GetYourGiftBtn 1\nwait 1.6", true}},
       C + 60, 25, 0, 0,
       {{"DailyGift_Day_Key", 2, 2}, {"DailyGiftCollect_Time_Key", C + 3, C + 4}},
       true, 0, true},
      // Taken on 1 January; the clock goes back to 30 December, then forward to 1 January again:
      // neither offers it. On 2 January it is offered once more.
      {"DailyRewardWithTheClockBackAcrossTheNewYear",
       {},
       {{kJan1, kTakeDailyReward}, {kDec30, kTakeDailyReward}, {kJan1 + kHour, kTakeDailyReward}, {kJan2, kTakeDailyReward}},
       kJan2 + kHour, 0, 0, 2,
       {{"rewardDay", LocalDay(kJan2), LocalDay(kJan2)}, {"rewardYear", LocalYear(kJan2), LocalYear(kJan2)}},
       true, 1, false},
      // No day button shows on a run without a gift due; the calendar's operation is called as the
      // scene wires it, with the due day of such a run (0) and with tomorrow's day.
      {"CalendarButtonsWithNoGiftDue",
       kCalendarTaken,
       {{C, "call DailyGifts.GetYourGiftBtn 0\ncall DailyGifts.GetYourGiftBtn 2\nwait 3"}},
       C + 60, 0, 0, 0,
       {{"DailyGift_Day_Key", 2, 2}, {"DailyGiftCollect_Time_Key", C - kHour, C - kHour}},
       true, 0, true},
  };
}

// Names the case in a failure message instead of its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RewardPaidOnce : public ::testing::TestWithParam<Case> {
 protected:
  // Starts a run at `clock` and waits for the main menu.
  ::testing::AssertionResult Boot(int32_t clock, int seed, const std::vector<std::string>& prefs) {
    game_.emplace(data_.Path(), home_ / "xdg", io_ / ("err" + std::to_string(seed)), seed);
    if (!game_->Started()) return ::testing::AssertionFailure() << "the game did not start";
    // Before the main scene starts (the start scene hands over after 2 s).
    game_->Send("clock " + std::to_string(clock));
    for (const std::string& p : prefs) game_->Send(p);
    auto d = game_->FramesUntil(10, 400, [](const json& j) { return j["menu"] == "MAIN"; });
    if (!d || (*d)["menu"] != "MAIN") return ::testing::AssertionFailure() << "never reached the main menu\n" << game_->ErrTail();
    return ::testing::AssertionSuccess();
  }

  json Dump() {
    auto d = game_->Dump();
    EXPECT_TRUE(d) << game_->ErrTail();
    return d ? *d : json::object();
  }

  static bool Offers(const json& d, const std::string& name) {
    return Shown(d, name) || (d["gifts"].contains(name) && d["gifts"][name] == true);
  }

  ::testing::AssertionResult Play(const std::string& script) {
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.starts_with("?")) {
        const size_t space = line.find(' ');
        if (!Offers(Dump(), line.substr(1, space - 1))) continue;
        line = line.substr(space + 1);
      }
      if (!game_->Send(line)) return ::testing::AssertionFailure() << "the game stopped at '" << line << "'\n" << game_->ErrTail();
    }
    return ::testing::AssertionSuccess();
  }

  TempDir data_, home_, io_;
  std::optional<PipedGame> game_;
};

TEST_P(RewardPaidOnce, PaysOnceAndStoresItsCollection) {
  const Case& c = GetParam();
  int coins = 100 + c.calendarCoins, hammers = 4, portals = 4;
  int timedGifts = 0, dailyRewards = 0;
  int seed = 1;
  for (const GameRun& run : c.runs) {
    SCOPED_TRACE("run " + std::to_string(seed) + " at clock " + std::to_string(run.clock));
    ASSERT_TRUE(Boot(run.clock, seed, seed == 1 ? c.prefs : std::vector<std::string>{}));
    ASSERT_TRUE(Play(run.script));
    // What this run paid, as the player saw it on the panels.
    const json d = Dump();
    const std::string amount = d["texts"].value("giftAmount", "");
    if (!amount.empty()) {
      ++timedGifts;
      coins += std::stoi(amount);
    }
    const std::string message = d["texts"].value("dailyRewardMessage", "");
    std::smatch m;
    if (std::regex_match(message, m, std::regex("You got <color=green>(\\d+)</color> (Coins|Stone Breakers|Portals)"))) {
      ++dailyRewards;
      (m[2] == "Coins" ? coins : m[2] == "Stone Breakers" ? hammers : portals) += std::stoi(m[1]);
    }
    if (run.kill) {
      game_->Kill();
      EXPECT_EQ(game_->Finish(), -1) << "the game ended before it was killed";
    } else {
      EXPECT_EQ(game_->Finish(), 0) << game_->ErrTail();
    }
    ++seed;
  }
  EXPECT_EQ(timedGifts, c.timedGifts) << "timed gifts paid";
  EXPECT_EQ(dailyRewards, c.dailyRewards) << "daily rewards paid";

  ASSERT_TRUE(Boot(c.checkClock, seed, {}));
  const json d = Dump();
  EXPECT_EQ(d["coins"], coins);
  EXPECT_EQ(d["prefs"].value("myCoins", -1), coins);
  // Read from the store at start-up (4 each while never written).
  EXPECT_EQ(d["stoneBreakers"], hammers);
  EXPECT_EQ(d["portals"], portals);
  for (const StoredKey& k : c.keys) {
    const int v = d["prefs"].value(k.key, -1);
    EXPECT_GE(v, k.lo) << k.key;
    EXPECT_LE(v, k.hi) << k.key;
  }
  EXPECT_EQ(d["gifts"]["isActivated"], c.timedReady);
  EXPECT_EQ(d["gifts"]["day"], c.calendarDay);
  EXPECT_EQ(d["gifts"]["dailyRewardOffered"], c.rewardOffered);
}

INSTANTIATE_TEST_SUITE_P(Rewards, RewardPaidOnce, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
