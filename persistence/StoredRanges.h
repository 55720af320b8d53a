// The meaningful range of each stored number, and arithmetic that keeps values inside it.
#pragma once
#include <string>

class PreferenceStore;

class StoredRanges {
 public:
  // Coins, hammers and portals held.
  static constexpr int kMaxAmount = 1000000000;

  // The range of `key`'s value; false for keys whose every value means something.
  static bool RangeOf(const std::string& key, int maxLevel, int& lo, int& hi);
  static int Clamp(const std::string& key, int value, int maxLevel);
  // Brings every stored value into its range, with a log line for each one changed. Keys
  // that are missing stay missing: their readers' defaults still apply.
  static void ClampAll(PreferenceStore& prefs, int maxLevel);
  // a + b without overflow: held at the ends of the int range.
  static int AddSaturating(int a, int b);
  // A balance of coins or power-ups after a change, kept within 0 to kMaxAmount.
  static int AddAmount(int balance, int delta);
};
