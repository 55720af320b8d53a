// The daily board's streak rules and its stored days.
#include "persistence/DailyResults.h"

#include <algorithm>

#include "persistence/ContinueLevel.h"
#include "platform/DebugLog.h"
#include "platform/PreferenceStore.h"

using boardlogic::CivilDate;
using boardlogic::DateFromKey;
using boardlogic::DateKey;
using boardlogic::DayNumber;

DailyResults::Streak DailyResults::AfterFirstSolve(const Streak& s, const CivilDate& day) {
  Streak out = s;
  const std::optional<CivilDate> last = DateFromKey(s.lastSolved);
  if (last && DayNumber(day) <= DayNumber(*last)) return out;
  out.current = last && DayNumber(day) == DayNumber(*last) + 1 ? s.current + 1 : 1;
  out.lastSolved = DateKey(day);
  out.longest = std::max(out.longest, out.current);
  return out;
}

int DailyResults::CurrentOn(const Streak& s, const CivilDate& today) {
  const std::optional<CivilDate> last = DateFromKey(s.lastSolved);
  if (!last) return 0;
  // A clock set back shows the streak as it was; only a day gone by unsolved ends it.
  return DayNumber(today) - DayNumber(*last) > 1 ? 0 : s.current;
}

DailyResults::Day DailyResults::Better(const std::optional<Day>& was, int moves, int stars) {
  if (!was) return {moves, stars};
  return {std::min(was->best, moves), std::max(was->stars, stars)};
}

std::string DailyResults::ShareText(const CivilDate& day, int moves, int par, int stars) {
  std::string s = "Tessaro daily " + boardlogic::DateText(day) + ": " + std::to_string(moves) + " moves, par " +
                  std::to_string(par) + ", ";
  for (int i = 0; i < 3; ++i) s += i < stars ? "\u2605" : "\u2606";
  return s;
}

std::string DailyResults::BestKey(const CivilDate& day) { return "dailyBest" + std::to_string(DateKey(day)); }
std::string DailyResults::StarsKey(const CivilDate& day) { return "dailyStars" + std::to_string(DateKey(day)); }

std::optional<DailyResults::Day> DailyResults::ReadDay(PreferenceStore& prefs, const CivilDate& day) {
  const std::string bestKey = BestKey(day);
  if (!prefs.HasKey(bestKey)) return std::nullopt;
  Day d{prefs.GetInt(bestKey, 0), prefs.GetInt(StarsKey(day), 0)};
  if (d.best <= 0 || d.best > ContinueLevel::kMaxMoves || d.stars < 1 || d.stars > 3) {
    DebugLog::Warn("DailyResults: the stored result of " + boardlogic::DateText(day) + " (" + std::to_string(d.best) +
                   " moves, " + std::to_string(d.stars) + " stars) is damaged; it is not shown");
    return std::nullopt;
  }
  return d;
}

DailyResults::Streak DailyResults::ReadStreak(PreferenceStore& prefs) {
  Streak s{prefs.GetInt(kLastSolvedKey, 0), prefs.GetInt(kStreakKey, 0), prefs.GetInt(kLongestKey, 0)};
  const bool dated = s.lastSolved == 0 || DateFromKey(s.lastSolved);
  // A streak can never be longer than the days since the first one could be played.
  if (!dated || s.current < 0 || s.longest < 0 || s.current > 3660000 || s.longest > 3660000) {
    DebugLog::Warn("DailyResults: the stored streak (" + std::to_string(s.lastSolved) + ", " +
                   std::to_string(s.current) + ", " + std::to_string(s.longest) + ") is damaged; it starts again");
    return {};
  }
  s.longest = std::max(s.longest, s.current);
  return s;
}

DailyResults::Day DailyResults::RecordSolve(PreferenceStore& prefs, const CivilDate& day, int moves, int stars) {
  // A day stored but damaged was solved all the same: it is not counted again.
  const bool solvedBefore = prefs.HasKey(BestKey(day));
  const std::optional<Day> was = ReadDay(prefs, day);
  const Day now = Better(was, moves, stars);
  PreferenceBatch batch(prefs);
  prefs.SetInt(BestKey(day), now.best);
  prefs.SetInt(StarsKey(day), now.stars);
  // A replay of a solved day improves the day, never the streak.
  if (!solvedBefore) {
    const Streak s = AfterFirstSolve(ReadStreak(prefs), day);
    prefs.SetInt(kLastSolvedKey, s.lastSolved);
    prefs.SetInt(kStreakKey, s.current);
    prefs.SetInt(kLongestKey, s.longest);
  }
  return now;
}
