// The page's frame pacing, through Emscripten's main loop timing.
#include "engine/web/PagePacer.h"

#include <emscripten.h>

// Switches the main loop between animation frames and timed sleeps. AfterFrame decides from each
// frame's outcome, Wake answers input, and asleep_ follows the timing last set.
void PagePacer::AfterFrame(bool redrew, bool idling, bool searching) {
  if (searching) {
    napping_ = false;
    if (asleep_) RunAtFrameRate();
    return;
  }
  if (asleep_) {
    if (redrew) {
      napping_ = true;
      RunAtFrameRate();
    }
    return;
  }
  if (napping_) {
    napping_ = false;
    // A quiet frame after a timer's redraw is enough to sleep again, without waiting for idling.
    if (!redrew) {
      Sleep();
      return;
    }
  }
  if (idling) Sleep();
}

bool PagePacer::Wake() {
  napping_ = false;
  if (!asleep_) return false;
  RunAtFrameRate();
  return true;
}

void PagePacer::Sleep() {
  asleep_ = true;
  emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kSleepMs);
}

void PagePacer::RunAtFrameRate() {
  asleep_ = false;
  emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}
