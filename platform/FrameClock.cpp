// The engine's tick clock: time is kept in whole ticks so that deadlines never drift.
#include "platform/FrameClock.h"

#include <algorithm>
#include <cmath>

int64_t SecondsToTicks(double seconds) { return std::llround(seconds * static_cast<double>(kTicksPerSecond)); }

void FrameClock::Advance(int64_t deltaTicks, float timeScale) {
  ++frame_;
  unscaledDelta_ = deltaTicks;
  unscaledNow_ += deltaTicks;
  // The fraction of a tick that a time scale leaves over is carried to the next frame, so
  // scaled time does not drift.
  double scaled = static_cast<double>(deltaTicks) * std::max(0.0f, timeScale) + scaledRemainder_;
  scaledDelta_ = static_cast<int64_t>(std::floor(scaled));
  scaledRemainder_ = scaled - static_cast<double>(scaledDelta_);
  scaledNow_ += scaledDelta_;
}

int64_t FrameClock::NextHeadlessDelta() {
  // Frame n ends at n/60 s exactly; integer division spreads the remainder over the frames.
  uint64_t n = headlessFrames_ + 1;
  int64_t end = static_cast<int64_t>(n * kTicksPerSecond / 60);
  int64_t start = static_cast<int64_t>(headlessFrames_ * kTicksPerSecond / 60);
  headlessFrames_ = n;
  return end - start;
}
