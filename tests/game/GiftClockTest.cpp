// The clock rules of the gifts, over clock values: due times, the clock set back, the calendar's
// start decision and day gifts, the daily reward's offer and draw, and the timed gift's choice.
#include <gtest/gtest.h>

#include <set>

#include "platform/DeviceClock.h"
#include "platform/RandomSource.h"
#include "rewards/GiftClock.h"
#include "rewards/GiftsController.h"

namespace {

using GiftClock::CalendarStart;

constexpr int32_t T = 315'000'000;  // a clock value in 2026
constexpr int32_t kHour = 3600;

TEST(GiftClock, RemainingSecondsOverClockValues) {
  // All four values are in seconds. The remaining time goes below zero once a gift is overdue, and
  // the calendar relies on that to tell how late the player is.
  struct Case {
    const char* what;
    int32_t collected, now, period, remaining;
  };
  // The result is collected + period - now: T + 600 - (T + 599) leaves 1. With the clock set back
  // an hour it is 600 + 3600 = 4200, more than the whole period. In the wrapping case now is 11
  // seconds after collected, one step from INT32_MAX to INT32_MIN and ten more, so 589 remain.
  const Case cases[] = {
      {"timed gift, first run (key written as now - 600)", T - 600, T, 600, 0},
      {"timed gift at T + 599", T, T + 599, 600, 1},
      {"timed gift at T + 600", T, T + 600, 600, 0},
      {"timed gift long overdue", T, T + 10 * kHour, 600, 600 - 10 * kHour},
      {"calendar after 23 hours", T, T + 23 * kHour, 86400, kHour},
      {"calendar after 47 hours", T, T + 47 * kHour, 86400, -23 * kHour},
      {"calendar after 49 hours", T, T + 49 * kHour, 86400, -25 * kHour},
      {"calendar never collected (0)", 0, T, 86400, 86400 - T},
      {"clock set back an hour", T, T - kHour, 600, 600 + kHour},
      // The stored values are 32-bit; a sum past the top wraps as they do instead of overflowing.
      {"wrap at the 32-bit edge", INT32_MAX, INT32_MIN + 10, 600, 600 - 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GiftClock::Remaining(c.collected, c.now, c.period), c.remaining);
  }
}

TEST(GiftClock, ClockSetBackOnlyAbovePeriod) {
  struct Case {
    int32_t remaining, period;
    bool setBack;
  };
  // Right after a collection the remaining time equals the period, so 600 of 600 is normal. It can
  // be larger only if the clock now reads earlier than at the collection, which 601 already shows.
  const Case cases[] = {{600, 600, false}, {601, 600, true}, {-5, 600, false},
                        {86400, 86400, false}, {86401, 86400, true}, {599, 600, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remaining);
    EXPECT_EQ(GiftClock::ClockSetBack(c.remaining, c.period), c.setBack);
  }
}

// The timed gift's wait: the clock's, unless the clock reads earlier than the stored collection;
// then the game's own countdown, never more than the period.
TEST(GiftClock, TimedGiftWaitTrustsOnlyAClockPastTheStoredTime) {
  struct Case {
    const char* what;
    int32_t remaining, counting, wait;
  };
  const Case cases[] = {
      {"start-up, collected 65 s ago", 535, 600, 535},
      {"start-up, overdue", -40, 600, -40},
      {"start-up, collected just now", 600, 600, 600},
      {"start-up, clock an hour behind the collection", 600 + kHour, 600, 600},
      {"resume, clock set back while 200 s were left", 600 + kHour, 200, 200},
      {"resume, clock set back after the gift was ready", 600 + kHour, -3, -3},
      // A clock in range decides, even where it leaves more than the countdown did.
      {"resume, clock set back a little", 450, 200, 450},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GiftClock::TimedGiftWait(c.remaining, 600, c.counting), c.wait);
  }
}

TEST(GiftClock, CalendarStartByHoursSinceCollection) {
  struct Case {
    int hours;
    CalendarStart start;
  };
  // The remaining time is 24 hours minus the hours passed. Above zero the player waits, from 0
  // down to -86400 the next day is offered, and below that the calendar starts again: 23 hours
  // leave 3600, 48 leave -86400 and 49 leave -90000.
  const Case cases[] = {{0, CalendarStart::Wait},   {23, CalendarStart::Wait},  {24, CalendarStart::Offer},
                        {25, CalendarStart::Offer}, {47, CalendarStart::Offer}, {48, CalendarStart::Offer},
                        {49, CalendarStart::Reset}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hours);
    EXPECT_EQ(GiftClock::CalendarAt(GiftClock::Remaining(T, T + c.hours * kHour, 86400)), c.start);
  }
  // One second past 48 hours resets; exactly 48 hours still offers the next day.
  EXPECT_EQ(GiftClock::CalendarAt(-86401), CalendarStart::Reset);
  EXPECT_EQ(GiftClock::CalendarAt(-86400), CalendarStart::Offer);
  // A stored 0 means never collected and gives 86400 - 315000000, far below -86400, so a new
  // player takes the same path as one who stayed away too long.
  EXPECT_EQ(GiftClock::CalendarAt(GiftClock::Remaining(0, T, 86400)), CalendarStart::Reset);
}

TEST(GiftClock, CalendarDayGifts) {
  struct Case {
    int day, unlocked;
    GiftClock::Gift gift;
  };
  // The coins grow by 25 a day up to 100 on day 4 and stay at 100 on the later days tried here.
  // Only day 3 looks at the unlocked level: 13 still gives 75 coins, while 14 gives a hammer and a
  // portal and no coins.
  const Case cases[] = {
      {1, 0, {.coins = 25}},   {2, 50, {.coins = 50}},  {3, 0, {.coins = 75}},
      {3, 13, {.coins = 75}},  {3, 14, {.hammers = 1, .portals = 1}}, {3, 60, {.hammers = 1, .portals = 1}},
      {4, 0, {.coins = 100}},  {5, 14, {.coins = 100}}, {8, 99, {.coins = 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "day " << c.day << " unlocked " << c.unlocked);
    EXPECT_EQ(GiftClock::CalendarGift(c.day, c.unlocked), c.gift);
  }
}

// Sets only the two fields that these cases compare; the rest of the date keeps its defaults.
DateTime Day(int year, int dayOfYear) {
  DateTime d;
  d.year = year;
  d.dayOfYear = dayOfYear;
  return d;
}

TEST(GiftClock, DailyRewardOfferedOncePerCalendarDay) {
  struct Case {
    const char* what;
    DateTime today;
    int rewardDay, rewardYear;
    bool offered;
  };
  const Case cases[] = {
      {"never taken", Day(2026, 100), 0, 0, true},
      {"taken today", Day(2026, 100), 100, 2026, false},
      {"taken yesterday", Day(2026, 101), 100, 2026, true},
      {"taken on 31 December, now 1 January", Day(2027, 1), 365, 2026, true},
      {"taken on 31 December of a leap year, now 1 January", Day(2025, 1), 366, 2024, true},
      {"clock set back a day", Day(2026, 99), 100, 2026, false},
      {"clock set back a year, to an earlier day", Day(2025, 50), 100, 2026, false},
      // The year and the day are one date: a later day of an earlier year is still earlier.
      {"clock set back a year, to a later day", Day(2025, 200), 100, 2026, false},
      {"taken on 1 January, clock set back to 30 December", Day(2025, 364), 1, 2026, false},
      {"taken on 1 January, clock put right again the same day", Day(2026, 1), 1, 2026, false},
      {"a new year on an earlier day", Day(2027, 50), 100, 2026, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GiftClock::DailyRewardOffered(c.today, c.rewardDay, c.rewardYear), c.offered);
  }
  // Through the device clock's local date: a reward taken on 31 December is offered again the
  // next day, in whatever zone the machine keeps.
  DateTime dec31 = DeviceClock::ToLocal(DeviceClock::kEpoch2017 + 365LL * 86400 - 12 * kHour);
  DateTime jan1 = DeviceClock::ToLocal(DeviceClock::kEpoch2017 + 365LL * 86400 + 12 * kHour);
  ASSERT_EQ(dec31.dayOfYear, 365);
  ASSERT_EQ(jan1.dayOfYear, 1);
  EXPECT_FALSE(GiftClock::DailyRewardOffered(dec31, dec31.dayOfYear, dec31.year));
  EXPECT_TRUE(GiftClock::DailyRewardOffered(jan1, dec31.dayOfYear, dec31.year));
}

TEST(GiftClock, DailyRewardDrawsOnlyItsAmounts) {
  RandomSource random(11);
  std::map<GiftClock::DailyReward::Kind, std::set<int>> seen;
  // The sets below must hold every possible amount, so the loop needs enough draws for each to
  // turn up. The fixed seed makes each run draw the same sequence.
  for (int i = 0; i < 3000; ++i) {
    GiftClock::DailyReward r = GiftClock::DrawDailyReward(random);
    ASSERT_GE(r.roll, 0);
    ASSERT_LE(r.roll, 14);
    // The 15 rolls split evenly, five for each kind: 0 to 4, 5 to 9 and 10 to 14.
    GiftClock::DailyReward::Kind expected = r.roll <= 4   ? GiftClock::DailyReward::Kind::Coins
                                            : r.roll <= 9 ? GiftClock::DailyReward::Kind::StoneBreakers
                                                          : GiftClock::DailyReward::Kind::Portals;
    ASSERT_EQ(r.kind, expected) << r.roll;
    seen[r.kind].insert(r.amount);
  }
  // Comparing whole sets works both ways: an amount outside the list fails, and so does a listed
  // amount that was never drawn.
  EXPECT_EQ(seen[GiftClock::DailyReward::Kind::Coins], (std::set<int>{10, 20, 30, 40}));
  EXPECT_EQ(seen[GiftClock::DailyReward::Kind::StoneBreakers], (std::set<int>{1, 2, 3}));
  EXPECT_EQ(seen[GiftClock::DailyReward::Kind::Portals], (std::set<int>{1, 2, 3}));
}

TEST(GiftClock, DailyRewardMessages) {
  using K = GiftClock::DailyReward::Kind;
  // The braces fill only the kind and the amount, since the message does not depend on the roll.
  // The noun stays plural even for an amount of 1.
  EXPECT_EQ(GiftClock::DailyRewardMessage({K::Coins, 30}), "You got <color=green>30</color> Coins");
  EXPECT_EQ(GiftClock::DailyRewardMessage({K::StoneBreakers, 2}), "You got <color=green>2</color> Stone Breakers");
  EXPECT_EQ(GiftClock::DailyRewardMessage({K::Portals, 1}), "You got <color=green>1</color> Portals");
}

TEST(GiftClock, RandomGiftChoiceByFeatureKeys) {
  struct Case {
    int hammer, portal;
    std::set<int> gifts;
  };
  const Case cases[] = {
      {0, 0, {0}},        // neither met: always coins
      {1, 0, {0}},        // the hammer alone does not count
      {0, 1, {0, 1}},     // coins or a portal, never a hammer
      {1, 1, {0, 1, 2}},  // all three pictures
      {2, 1, {0}},        // only exact 1s count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hammer " << c.hammer << " portal " << c.portal);
    RandomSource random(5);
    std::set<int> seen;
    // The 3 is the number of gift pictures to choose from. 300 draws from a fixed seed give each
    // permitted gift time to appear, and the set also catches one that is not permitted.
    for (int i = 0; i < 300; ++i) seen.insert(GiftClock::ChooseRandomGift(c.hammer, c.portal, 3, random));
    EXPECT_EQ(seen, c.gifts);
  }
}

TEST(GiftClock, ConvertToMSShowsMinutesOverSeconds) {
  struct Case {
    int seconds;
    const char* text;
  };
  // Both parts are padded to two digits and stand on separate lines: 65 seconds are 1 minute and 5
  // seconds, so "01", a line break and "05".
  const Case cases[] = {{600, "10\n00"}, {65, "01\n05"}, {0, "00\n00"},   {1, "00\n01"},
                        {599, "09\n59"}, {9, "00\n09"},  {10, "00\n10"}, {659, "10\n59"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(GiftsController::ConvertToMS(c.seconds), c.text);
  }
}

}  // namespace
