// The clock rules of the gifts: when a gift is due, what a calendar day pays, when the daily
// reward is offered and what it pays. Pure functions over clock values, so tests can jump days.
#pragma once
#include <cstdint>
#include <string>

struct DateTime;
class RandomSource;

namespace GiftClock {

// Seconds until a gift with `period` is due after a collection at `collected`, seen at `now`
// (clock values); negative when overdue. The sum is taken in 32 bits as the stored values are.
int32_t Remaining(int32_t collected, int32_t now, int32_t period);

// More left than a whole period: the clock reads earlier than the stored collection, so it was
// set back (or it was ahead when the gift was collected).
inline bool ClockSetBack(int32_t remaining, int32_t period) { return remaining > period; }

// The timed gift's countdown from the clock's `remaining`. A clock that reads earlier than the
// stored collection says nothing about how much time has really passed, so the wait is then the
// period counted by the game's own ticker from `counting` (the period at start-up, the countdown
// in progress on a resume): time the game has seen pass has really passed. The stored time is
// never moved to such a clock; put right, the clock alone decides again.
int32_t TimedGiftWait(int32_t remaining, int32_t period, int32_t counting);

// What a start of the calendar does with the seconds left on it.
enum class CalendarStart {
  Reset,  // more than 48 hours since the last collection (or none): day 1, every day open
  Offer,  // 24 to 48 hours: the stored day is due
  Wait,   // less than 24 hours: the calendar stays closed this run
};
CalendarStart CalendarAt(int32_t remaining);

// Coins and power-ups of one gift.
struct Gift {
  int coins = 0;
  int hammers = 0;
  int portals = 0;
  bool operator==(const Gift&) const = default;
};

// The calendar's gift of `day` (1 to 8); day 3 pays power-ups only to a player from level 14 on.
Gift CalendarGift(int day, int unlockedLevel);

// Whether the daily reward button is offered today: only when today (local time) comes after the
// stored day, (year, day of the year) compared as one date, so a clock set back, across a new
// year or not, hides the button until the stored day has passed.
bool DailyRewardOffered(const DateTime& localToday, int rewardDay, int rewardYear);

// The daily reward from its draw: `r` in 0 to 14 picks the kind (0-4 coins, 5-9 stone breakers,
// 10-14 portals), `n` is the amount (10, 20, 30 or 40 coins; 1 to 3 power-ups).
struct DailyReward {
  enum class Kind { Coins = 0, StoneBreakers = 1, Portals = 2 };
  Kind kind = Kind::Coins;
  int amount = 0;
  int roll = 0;  // the draw of the kind, for the debug log
};
DailyReward DrawDailyReward(RandomSource& random);
// The dialog's message, the number in green.
std::string DailyRewardMessage(const DailyReward& reward);

// The gift of the second timed-gift panel chosen from the feature keys: 0 coins, 1 portal,
// 2 or more hammer. `pictures` is the number of gift pictures of the panel.
int ChooseRandomGift(int hammerKey, int portalKey, int pictures, RandomSource& random);

}  // namespace GiftClock
