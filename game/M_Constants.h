// Tuning constants of the game flow.
#pragma once

struct M_Constants {
  // Solved levels that pass without an interstitial before one is shown.
  static inline int Show_Interstitial_After_No = 2;
};
