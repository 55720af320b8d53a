// Stored numbers are used as counts, prices and level numbers: out-of-range values are clamped.
#include "persistence/StoredRanges.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/DebugLog.h"
#include "platform/PreferenceStore.h"

namespace {

struct Range {
  const char* key;
  int lo;
  int hi;  // INT_MAX for counters; -1 stands for MAX_LEVEL + 1
};

// No real upper bound in the table is negative, so -1 cannot be mistaken for one. RangeOf swaps it
// for a limit worked out from maxLevel.
constexpr int kMaxLevelPlusOne = -1;

constexpr Range kRanges[] = {
    {"myCoins", 0, StoredRanges::kMaxAmount},
    {"stoneBreakers", 0, StoredRanges::kMaxAmount},
    {"portals", 0, StoredRanges::kMaxAmount},
    {"unlockedLevel", 1, kMaxLevelPlusOne},
    {"playCount", 0, INT_MAX},
    {"showHint", 0, INT_MAX},
    {"LevelCountKey", 0, INT_MAX},
    {"M_Tutorial_Lvl_Key", 0, 3},  // the guided tutorial's level: 1, 2, then 3 when it ends
    {"DailyGift_Day_Key", 1, 9},   // the calendar's next day; 9 after day 8, turned back into 1
};

}  // namespace

bool StoredRanges::RangeOf(const std::string& key, int maxLevel, int& lo, int& hi) {
  for (const Range& r : kRanges) {
    if (key != r.key) continue;
    lo = r.lo;
    // With maxLevel 20 the upper end is 21. The floor of 1 keeps hi from falling below lo when
    // maxLevel is negative, since std::clamp needs lo <= hi.
    hi = r.hi == kMaxLevelPlusOne ? std::max(1, AddSaturating(maxLevel, 1)) : r.hi;
    return true;
  }
  return false;
}

int StoredRanges::Clamp(const std::string& key, int value, int maxLevel) {
  int lo = 0, hi = 0;
  // A key without a table row passes through unchanged; a stored "DailyGift_Day_Key" of 12 comes
  // back as 9.
  if (!RangeOf(key, maxLevel, lo, hi)) return value;
  return std::clamp(value, lo, hi);
}

void StoredRanges::ClampAll(PreferenceStore& prefs, int maxLevel) {
  for (const Range& r : kRanges) {
    if (!prefs.HasKey(r.key)) continue;
    int v = prefs.GetInt(r.key);
    int c = Clamp(r.key, v, maxLevel);
    if (c == v) continue;
    DebugLog::Log(std::string("Stored value \"") + r.key + "\" = " + std::to_string(v) + " is out of range; using " +
                  std::to_string(c));
    prefs.SetInt(r.key, c);
  }
}

int StoredRanges::AddSaturating(int a, int b) {
  // The sum is taken in 64 bits, so INT_MAX + 1 exists as 2147483648 before being cut back to
  // INT_MAX.
  int64_t s = static_cast<int64_t>(a) + b;
  return static_cast<int>(std::clamp<int64_t>(s, INT_MIN, INT_MAX));
}

int StoredRanges::AddAmount(int balance, int delta) {
  // The old balance is clamped first, so a damaged -50 plus 20 gives 20 rather than 0. Spending 30
  // from 10 gives 0, with no sign that the balance was short.
  int64_t s = static_cast<int64_t>(std::clamp(balance, 0, kMaxAmount)) + delta;
  return static_cast<int>(std::clamp<int64_t>(s, 0, kMaxAmount));
}
