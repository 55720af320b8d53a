// The clock rules of the gifts.
#include "rewards/GiftClock.h"

#include "platform/DeviceClock.h"
#include "platform/RandomSource.h"

namespace GiftClock {

int32_t Remaining(int32_t collected, int32_t now, int32_t period) {
  // Wrapping like the 32-bit stored values rather than overflowing.
  uint32_t sum = static_cast<uint32_t>(period) + static_cast<uint32_t>(collected) - static_cast<uint32_t>(now);
  // The conversion back makes an overdue gift negative: period 600, collected 1000, now 1700 gives
  // -100.
  return static_cast<int32_t>(sum);
}

CalendarStart CalendarAt(int32_t remaining) {
  // Measured against a 24-hour period, -86400 is 48 hours after the collection; exactly 48 hours
  // still offers the gift.
  if (remaining < -86400) return CalendarStart::Reset;
  if (remaining <= 0) return CalendarStart::Offer;
  return CalendarStart::Wait;
}

Gift CalendarGift(int day, int unlockedLevel) {
  switch (day) {
    case 1:
      return {.coins = 25};
    case 2:
      return {.coins = 50};
    case 3:
      if (unlockedLevel >= 14) return {.hammers = 1, .portals = 1};
      return {.coins = 75};
    // Days 4 to 8, and a number outside the calendar too.
    default:
      return {.coins = 100};
  }
}

int32_t TimedGiftWait(int32_t remaining, int32_t period, int32_t counting) {
  if (!ClockSetBack(remaining, period)) return remaining;
  // With period 600 and 900 remaining, a count of 250 stays 250, while 700 is capped at 600.
  return counting < period ? counting : period;
}

bool DailyRewardOffered(const DateTime& today, int rewardDay, int rewardYear) {
  // Different years decide alone: day 1 of a new year comes after a stored day 365.
  if (today.year != rewardYear) return today.year > rewardYear;
  return today.dayOfYear > rewardDay;
}

DailyReward DrawDailyReward(RandomSource& random) {
  int r = random.Range(0, 15);
  if (r <= 4) return {DailyReward::Kind::Coins, 10 * random.Range(1, 5), r};
  int n = random.Range(1, 4);
  return {r <= 9 ? DailyReward::Kind::StoneBreakers : DailyReward::Kind::Portals, n, r};
}

std::string DailyRewardMessage(const DailyReward& reward) {
  // Indexed by the value of Kind, so the order must match the enum.
  static const char* const kNames[] = {" Coins", " Stone Breakers", " Portals"};
  return "You got <color=green>" + std::to_string(reward.amount) + "</color>" + kNames[static_cast<int>(reward.kind)];
}

int ChooseRandomGift(int hammerKey, int portalKey, int pictures, RandomSource& random) {
  if (hammerKey == 0 && portalKey == 1) return random.Range(0, 2);
  if (hammerKey == 1 && portalKey == 1) return random.Range(0, pictures);
  // Other pairs of keys give coins, a hammer key of 1 alone included.
  return 0;
}

}  // namespace GiftClock
