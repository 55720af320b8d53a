// Tests of the daily board's records: the streak across solved, missed, replayed and set-back days, damaged stored values, the share text.
#include <gtest/gtest.h>

#include "persistence/DailyResults.h"
#include "platform/PreferenceStore.h"

using boardlogic::CivilDate;

namespace {

// One solve a row: the day the clock reads, the moves and stars; then what the store holds.
struct Solve {
  // The day passed both to RecordSolve and to CurrentOn, so each row is judged as seen on the day
  // of its own solve.
  CivilDate day;
  int moves;
  int stars;
  int streakAfter;  // as it stands on that day
  // The longest streak must not fall when the current one starts again: in AMissedDayStartsAgain
  // the last row expects a current streak of 1 beside a longest of 2.
  int longestAfter;
};

// The solves run in order against one store, so a row's expected streaks depend on the rows before
// it, and moving a row changes what it should expect.
struct StreakCase {
  const char* name;
  std::vector<Solve> solves;
};

// GoogleTest finds this overload through the argument's namespace and prints the case by name;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const StreakCase& c, std::ostream* os) { *os << c.name; }

class StreakRules : public ::testing::TestWithParam<StreakCase> {};

TEST_P(StreakRules, FollowTheDaysSolved) {
  MemoryPreferenceStore prefs;
  // The store outlives the loop, and the streak is read back from it after each solve, so the
  // stored values are tested and not just a returned result.
  for (const Solve& s : GetParam().solves) {
    SCOPED_TRACE(boardlogic::DateText(s.day));
    DailyResults::RecordSolve(prefs, s.day, s.moves, s.stars);
    const DailyResults::Streak st = DailyResults::ReadStreak(prefs);
    EXPECT_EQ(DailyResults::CurrentOn(st, s.day), s.streakAfter);
    EXPECT_EQ(st.longest, s.longestAfter);
  }
}

// Each row reads day, moves, stars, current streak, longest streak. The lambda at the end makes
// the case name part of the test name, so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Days, StreakRules,
    ::testing::Values(
        StreakCase{"DaysInARowCount", {{{2027, 1, 2}, 30, 3, 1, 1}, {{2027, 1, 3}, 20, 2, 2, 2}, {{2027, 1, 4}, 9, 1, 3, 3}}},
        StreakCase{"AcrossTheYearsEnd", {{{2026, 12, 31}, 30, 3, 1, 1}, {{2027, 1, 1}, 20, 2, 2, 2}}},
        StreakCase{"AcrossALeapDay", {{{2028, 2, 28}, 30, 3, 1, 1}, {{2028, 2, 29}, 20, 2, 2, 2}, {{2028, 3, 1}, 20, 2, 3, 3}}},
        StreakCase{"AMissedDayStartsAgain",
                   {{{2027, 1, 2}, 30, 3, 1, 1}, {{2027, 1, 3}, 30, 3, 2, 2}, {{2027, 1, 5}, 30, 3, 1, 2}}},
        StreakCase{"TheSameDayCountsOnce", {{{2027, 1, 2}, 30, 2, 1, 1}, {{2027, 1, 2}, 40, 1, 1, 1}, {{2027, 1, 3}, 9, 3, 2, 2}}},
        StreakCase{"ABetterReplayImprovesTheDayNotTheStreak", {{{2027, 1, 2}, 40, 1, 1, 1}, {{2027, 1, 2}, 20, 3, 1, 1}}},
        StreakCase{"AClockSetBackNeverCountsADayTwice",
                   {{{2027, 1, 2}, 30, 3, 1, 1}, {{2027, 1, 3}, 30, 3, 2, 2}, {{2027, 1, 1}, 30, 3, 2, 2},
                    {{2027, 1, 3}, 30, 3, 2, 2}, {{2027, 1, 4}, 30, 3, 3, 3}}},
        StreakCase{"AClockSetForwardFillsNoDays", {{{2027, 1, 2}, 30, 3, 1, 1}, {{2027, 3, 9}, 30, 3, 1, 1}}}),
    [](const ::testing::TestParamInfo<StreakCase>& info) { return std::string(info.param.name); });

// The last solve is on 3 January. On the 4th the streak of 2 still stands; on the 5th a whole day
// has passed without a solve, so it reads 0, while the longest keeps its 2.
TEST(DailyResults, ADayMissedShowsNoStreakUntilTheNextSolve) {
  MemoryPreferenceStore prefs;
  DailyResults::RecordSolve(prefs, {2027, 1, 2}, 30, 3);
  DailyResults::RecordSolve(prefs, {2027, 1, 3}, 30, 3);
  const DailyResults::Streak s = DailyResults::ReadStreak(prefs);
  EXPECT_EQ(DailyResults::CurrentOn(s, {2027, 1, 4}), 2);  // today may still be solved
  EXPECT_EQ(DailyResults::CurrentOn(s, {2027, 1, 5}), 0);
  EXPECT_EQ(s.longest, 2);
  // A clock set back shows the streak as it stood, not a reset.
  EXPECT_EQ(DailyResults::CurrentOn(s, {2026, 12, 25}), 2);
}

// The middle solve is the best, so both directions are covered: 25 moves with 3 stars must replace
// 40 with 1, and the later 33 with 2 must not replace it.
TEST(DailyResults, ADayKeepsItsBestMovesAndStars) {
  MemoryPreferenceStore prefs;
  DailyResults::RecordSolve(prefs, {2027, 1, 2}, 40, 1);
  DailyResults::RecordSolve(prefs, {2027, 1, 2}, 25, 3);
  DailyResults::RecordSolve(prefs, {2027, 1, 2}, 33, 2);
  EXPECT_EQ(DailyResults::ReadDay(prefs, {2027, 1, 2}), (DailyResults::Day{25, 3}));
  EXPECT_FALSE(DailyResults::ReadDay(prefs, {2027, 1, 3}));
}

// Raw key and value pairs, written straight into the store as a damaged preference file would hold
// them.
struct DamageCase {
  const char* name;
  std::vector<std::pair<std::string, int>> stored;
};

// Each case spoils one value and leaves plausible ones beside it; 20270231, for instance, would be
// 31 February. One bad value is enough to make the whole streak read as empty.
TEST(DailyResults, DamagedValuesAreDroppedNotTrusted) {
  const DamageCase cases[] = {
      {"lastSolvedIsNoDate", {{"dailyLastSolved", 20270231}, {"dailyStreak", 5}, {"dailyLongest", 5}}},
      {"negativeStreak", {{"dailyLastSolved", 20270102}, {"dailyStreak", -3}, {"dailyLongest", 1}}},
      {"hugeLongest", {{"dailyLastSolved", 20270102}, {"dailyStreak", 1}, {"dailyLongest", 2000000000}}},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPreferenceStore prefs;
    for (const auto& [k, v] : c.stored) prefs.SetInt(k, v);
    EXPECT_EQ(DailyResults::ReadStreak(prefs), DailyResults::Streak{});
    // The next solve starts a streak of its own.
    DailyResults::RecordSolve(prefs, {2027, 1, 3}, 12, 3);
    // In two of the cases the stored last day is 2 January, the eve of this solve. A streak of 1
    // therefore proves that the damaged record was not carried on, since a stored streak of 1
    // would have grown to 2.
    EXPECT_EQ(DailyResults::ReadStreak(prefs), (DailyResults::Streak{20270103, 1, 1}));
  }
  MemoryPreferenceStore prefs;
  // A day's result is also dropped as a whole: zero moves spoil a valid 3 stars here, and 7 stars
  // spoil a valid 12 moves below.
  prefs.SetInt("dailyBest20270102", 0);
  prefs.SetInt("dailyStars20270102", 3);
  EXPECT_FALSE(DailyResults::ReadDay(prefs, {2027, 1, 2}));
  prefs.SetInt("dailyBest20270103", 12);
  prefs.SetInt("dailyStars20270103", 7);
  EXPECT_FALSE(DailyResults::ReadDay(prefs, {2027, 1, 3}));
  // A damaged day was solved all the same: solving it again does not count it a second time.
  DailyResults::RecordSolve(prefs, {2027, 1, 2}, 20, 2);
  // This store has no streak keys, only the day's own two, so 0 shows that RecordSolve took the
  // day as already solved. The result itself is still replaced, by 20 moves and 2 stars.
  EXPECT_EQ(DailyResults::ReadStreak(prefs).current, 0);
  EXPECT_EQ(DailyResults::ReadDay(prefs, {2027, 1, 2}), (DailyResults::Day{20, 2}));
}

// Whole strings are compared, so anything added to the text fails the test. The date is padded to
// two digits, and the stars earned are filled, with hollow ones making up three: 2 stars give two
// filled and one hollow.
TEST(DailyResults, ShareTextTellsTheResultAndNothingOfTheBoard) {
  EXPECT_EQ(DailyResults::ShareText({2027, 1, 2}, 34, 32, 2), "Tessaro daily 2027-01-02: 34 moves, par 32, \u2605\u2605\u2606");
  EXPECT_EQ(DailyResults::ShareText({2027, 11, 30}, 32, 32, 3), "Tessaro daily 2027-11-30: 32 moves, par 32, \u2605\u2605\u2605");
  EXPECT_EQ(DailyResults::ShareText({2027, 1, 2}, 90, 32, 1), "Tessaro daily 2027-01-02: 90 moves, par 32, \u2605\u2606\u2606");
}

}  // namespace
