// The rewards through the scripted runner over two runs of the game: a new player collects the
// calendar's day 1, the timed gift and the daily reward, quits, and 25 hours later collects
// day 2; what is stored is exactly what each reward pays.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>

#include "PipedGame.h"
#include "platform/DeviceClock.h"
#include "platform/StoreTestSupport.h"

namespace {

using nlohmann::json;
using runner_test::PipedGame;
using runner_test::Shown;

// 2024-05-10 12:00:00 UTC as a clock value, and 25 hours later.
constexpr int32_t kStart = 1715342400 - static_cast<int32_t>(DeviceClock::kEpoch2017);
constexpr int32_t kLater = kStart + 25 * 3600;

class RunnerRewards : public ::testing::Test {
 protected:
  void Boot(int32_t clock, const std::string& err) {
    game_.emplace(data_.Path(), home_ / "xdg", io_ / err, 3);
    ASSERT_TRUE(G().Started());
    // Set before the main scene starts (the start scene hands over after 2 s).
    ASSERT_TRUE(G().Send("clock " + std::to_string(clock)));
    auto d = G().FramesUntil(10, 400, [](const json& j) { return j["menu"] == "MAIN"; });
    ASSERT_TRUE(d && (*d)["menu"] == "MAIN") << G().ErrTail();
  }
  PipedGame& G() { return *game_; }
  json Now() {
    auto d = G().Dump();
    EXPECT_TRUE(d) << G().ErrTail();
    return d ? *d : json::object();
  }
  // Runs `line`, then `wait` seconds, and returns the dump after it.
  json After(const std::string& line, double wait) {
    EXPECT_TRUE(G().Send(line));
    EXPECT_TRUE(G().Send("wait " + std::to_string(wait)));
    return Now();
  }
  static int Pref(const json& d, const char* key) { return d["prefs"].value(key, -1); }

  TempDir data_, home_, io_;
  std::optional<PipedGame> game_;
};

TEST_F(RunnerRewards, DayOneTheGiftAndTheDailyRewardThenDayTwoTwentyFiveHoursLater) {
  Boot(kStart, "err1");
  json d = Now();
  // A first start: the calendar is open at day 1, the gift is ready, the daily reward offered.
  ASSERT_TRUE(Shown(d, "dailyGifts")) << d["shown"];
  EXPECT_EQ(d["gifts"]["day"], 1);
  EXPECT_EQ(d["gifts"]["GiftIsReady"], true);
  EXPECT_EQ(d["gifts"]["isActivated"], true);
  EXPECT_EQ(d["gifts"]["remainingTime"], 0);
  EXPECT_EQ(d["gifts"]["RandomGiftNo"], 0) << "no power-up met yet: the gift is coins";
  EXPECT_EQ(d["gifts"]["dailyRewardOffered"], true);
  EXPECT_EQ(d["coins"], 100);
  EXPECT_EQ(Pref(d, "stoneBreakers"), 4);

  // Day 1 pays 25 coins.
  d = After("press DailyGifts.GetYourGiftBtn 1", 3.6);
  EXPECT_EQ(d["coins"], 125);
  EXPECT_EQ(Pref(d, "myCoins"), 125);
  EXPECT_EQ(Pref(d, "DailyGift_Day_Key"), 2);
  int calendarTime = Pref(d, "DailyGiftCollect_Time_Key");
  EXPECT_GE(calendarTime, kStart + 2);
  EXPECT_LE(calendarTime, kStart + 4);
  EXPECT_EQ(d["gifts"]["GiftIsReady"], false);
  d = After("press DailyGifts.CloseDailyGiftPanel", 0.5);
  EXPECT_FALSE(Shown(d, "dailyGifts"));

  // The timed gift: 2 s the panel alone, then 50 to 100 coins, collected at 5 s.
  d = After("press GiftsController.OpenGiftsPanel2", 1.5);
  EXPECT_TRUE(Shown(d, "giftPanel2"));
  EXPECT_EQ(d["coins"], 125);
  d = After("wait 4", 0);
  int gift = d["coins"].get<int>() - 125;
  EXPECT_GE(gift, 50);
  EXPECT_LE(gift, 100);
  EXPECT_FALSE(Shown(d, "giftPanel2"));
  EXPECT_EQ(d["gifts"]["isActivated"], false);
  EXPECT_EQ(d["texts"]["timeText"], "10\n00");
  int giftTime = Pref(d, "lastGiftCollectionTime");
  EXPECT_GT(giftTime, calendarTime);

  // The daily reward: one of three kinds, its amount in the message.
  d = After("press GameController.DailyRewardHandler", 0.1);
  EXPECT_TRUE(Shown(d, "dailyRewardDialog"));
  EXPECT_EQ(d["gifts"]["dailyRewardOffered"], false);
  std::string msg = d["texts"]["dailyRewardMessage"];
  std::smatch m;
  ASSERT_TRUE(std::regex_match(msg, m, std::regex("You got <color=green>(\\d+)</color> (Coins|Stone Breakers|Portals)"))) << msg;
  int amount = std::stoi(m[1]);
  std::string kind = m[2];
  int coins = 125 + gift + (kind == "Coins" ? amount : 0);
  int hammers = 4 + (kind == "Stone Breakers" ? amount : 0);
  int portals = 4 + (kind == "Portals" ? amount : 0);
  EXPECT_EQ(Pref(d, "myCoins"), coins);
  EXPECT_EQ(Pref(d, "stoneBreakers"), hammers);
  EXPECT_EQ(Pref(d, "portals"), portals);
  DateTime today = DeviceClock::ToLocal(DeviceClock::kEpoch2017 + kStart);
  EXPECT_EQ(Pref(d, "rewardDay"), today.dayOfYear);
  EXPECT_EQ(Pref(d, "rewardYear"), today.year);
  d = After("key back", 0.1);
  EXPECT_FALSE(Shown(d, "dailyRewardDialog"));
  EXPECT_EQ(d["menu"], "MAIN");
  ASSERT_EQ(G().Finish(), 0);

  // 25 hours later: day 2 is due, the gift is ready again and the daily reward is offered.
  Boot(kLater, "err2");
  d = Now();
  ASSERT_TRUE(Shown(d, "dailyGifts")) << d["shown"];
  EXPECT_EQ(d["gifts"]["day"], 2);
  EXPECT_EQ(d["gifts"]["isActivated"], true);
  EXPECT_EQ(d["gifts"]["dailyRewardOffered"], true);
  EXPECT_EQ(d["gifts"]["dailyRemainingTime"], 86400 + calendarTime - (kLater + 2));
  EXPECT_EQ(d["coins"], coins);
  // Day 1 is ticked; a tap on it, or on day 3, does nothing.
  d = After("call DailyGifts.GetYourGiftBtn 1", 0);
  d = After("call DailyGifts.GetYourGiftBtn 3", 2);
  EXPECT_EQ(d["coins"], coins);
  d = After("press DailyGifts.GetYourGiftBtn 2", 3.6);
  EXPECT_EQ(d["coins"], coins + 50);
  ASSERT_EQ(G().Finish(), 0);

  // What the second run left: exactly the rewards' payments and keys.
  Boot(kLater + 60, "err3");
  d = Now();
  EXPECT_FALSE(Shown(d, "dailyGifts")) << "day 3 is not due yet";
  EXPECT_EQ(Pref(d, "myCoins"), coins + 50);
  EXPECT_EQ(Pref(d, "stoneBreakers"), hammers);
  EXPECT_EQ(Pref(d, "portals"), portals);
  EXPECT_EQ(Pref(d, "DailyGift_Day_Key"), 3);
  EXPECT_GE(Pref(d, "DailyGiftCollect_Time_Key"), kLater + 4);
  EXPECT_LE(Pref(d, "DailyGiftCollect_Time_Key"), kLater + 10);
  EXPECT_EQ(Pref(d, "lastGiftCollectionTime"), giftTime) << "the gift was not collected in the second run";
  EXPECT_EQ(Pref(d, "rewardDay"), today.dayOfYear);
  EXPECT_EQ(Pref(d, "rewardYear"), today.year);
}

TEST_F(RunnerRewards, NoVideoReadyKeepsTheFreeCoinsPopupOpen) {
  Boot(kStart, "err1");
  After("press DailyGifts.CloseDailyGiftPanel", 0.5);
  for (const char* network : {"Applovin", "CB", "Plaza", "Admob"}) ASSERT_TRUE(G().Send(std::string("ads ") + network + " empty"));
  json d = After("press GameController.BtnWatchAnAd", 0.6);
  EXPECT_TRUE(Shown(d, "watchAnAdPopup"));
  d = After("press GameController.WatchAdConfirm", 5);
  EXPECT_TRUE(Shown(d, "watchAnAdPopup"));
  EXPECT_EQ(d["coins"], 100);
  EXPECT_NE(std::find(G().Log().begin(), G().Log().end(), "Has_Rewarded Not Found"), G().Log().end());
  d = After("press GameController.CancelWatchAnAd", 0.5);
  EXPECT_FALSE(Shown(d, "watchAnAdPopup"));
}

// With the house networks filling at once, the confirm puts a video card on screen and 300
// coins arrive 4 s later; a second confirm meanwhile pays nothing more.
TEST_F(RunnerRewards, AWatchedVideoPaysThreeHundredCoinsOnce) {
  Boot(kStart, "err1");
  After("press DailyGifts.CloseDailyGiftPanel", 0.5);
  for (const char* network : {"Applovin", "CB", "Plaza", "Admob"}) ASSERT_TRUE(G().Send(std::string("ads ") + network + " ready"));
  json d = After("press GameController.BtnWatchAnAd", 0.6);
  ASSERT_TRUE(Shown(d, "watchAnAdPopup"));
  // A quick double tap: the second lands while the popup is still sliding out.
  d = After("press GameController.WatchAdConfirm", 0.05);
  ASSERT_FALSE(d["ads"]["card"].is_null()) << "no video on screen";
  EXPECT_EQ(d["ads"]["card"]["kind"], "rewarded");
  EXPECT_EQ(d["coins"], 100);
  d = After("press GameController.WatchAdConfirm", 3.7);
  EXPECT_EQ(d["coins"], 100) << "paid before the 4 s";
  d = After("wait 0.3", 0);
  EXPECT_EQ(d["coins"], 400);
  EXPECT_FALSE(Shown(d, "watchAnAdPopup"));
  d = After("wait 5", 0);
  EXPECT_EQ(d["coins"], 400) << "the second confirm paid again";
  EXPECT_EQ(Pref(d, "myCoins"), 400);
}

}  // namespace
