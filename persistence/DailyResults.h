// What the daily board keeps: each day's best moves and stars, and the streak of days in a row
// on which it was solved. The rules are pure functions; the store is the preference store.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "board/logic/DailyBoardPlan.h"

class PreferenceStore;

class DailyResults {
 public:
  struct Day {
    int best = 0;   // least moves of a solve that day
    int stars = 0;  // 1 to 3
    bool operator==(const Day&) const = default;
  };
  struct Streak {
    int lastSolved = 0;  // the date key of the last day counted, 0 for none
    int current = 0;
    int longest = 0;
    bool operator==(const Streak&) const = default;
  };
  // How many days back the panel shows, today included.
  static constexpr int kPanelDays = 30;

  // A solve on `day` with nothing stored for that day yet. The day after the last counted one
  // adds one; a later day starts again at 1 (the days missed are not filled in); that day
  // itself or an earlier one (a clock set back) changes nothing, so no day counts twice.
  static Streak AfterFirstSolve(const Streak& s, const boardlogic::CivilDate& day);
  // The streak as it stands on `today`: a day missed since the last solve makes it 0.
  static int CurrentOn(const Streak& s, const boardlogic::CivilDate& today);
  // A day's record after a solve in `moves` earning `stars`: the better of each.
  static Day Better(const std::optional<Day>& was, int moves, int stars);
  // "Tessaro daily 2027-01-02: 34 moves, par 32, ★★☆".
  static std::string ShareText(const boardlogic::CivilDate& day, int moves, int par, int stars);

  // The store: damaged values are dropped with a line on standard error, never trusted.
  static std::optional<Day> ReadDay(PreferenceStore& prefs, const boardlogic::CivilDate& day);
  static Streak ReadStreak(PreferenceStore& prefs);
  // Records a solve of `day`, day and streak saved together; returns the day's record.
  static Day RecordSolve(PreferenceStore& prefs, const boardlogic::CivilDate& day, int moves, int stars);

  static std::string BestKey(const boardlogic::CivilDate& day);
  static std::string StarsKey(const boardlogic::CivilDate& day);
  static constexpr const char* kLastSolvedKey = "dailyLastSolved";
  static constexpr const char* kStreakKey = "dailyStreak";
  static constexpr const char* kLongestKey = "dailyLongest";
};
