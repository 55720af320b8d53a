// The engine's clock: frame count and whole-tick time, scaled and unscaled, advanced once a frame.
#pragma once
#include <cstdint>

// Engine time is counted in whole microsecond ticks.
constexpr int64_t kTicksPerSecond = 1000000;
int64_t SecondsToTicks(double seconds);

class FrameClock {
 public:
  // Starts a frame of `deltaTicks` real ticks; `timeScale` (negative reads as 0) scales game time.
  void Advance(int64_t deltaTicks, float timeScale);
  // The length of the next headless frame: exactly 1/60 s, spread so that no tick is lost.
  int64_t NextHeadlessDelta();
  void MarkSceneLoad() { sceneLoadTick_ = scaledNow_; }

  uint64_t Frame() const { return frame_; }
  int64_t ScaledNow() const { return scaledNow_; }
  int64_t UnscaledNow() const { return unscaledNow_; }
  int64_t ScaledDelta() const { return scaledDelta_; }
  int64_t UnscaledDelta() const { return unscaledDelta_; }
  int64_t SceneLoadTick() const { return sceneLoadTick_; }

 private:
  uint64_t frame_ = 0;
  int64_t unscaledNow_ = 0, scaledNow_ = 0, unscaledDelta_ = 0, scaledDelta_ = 0;
  int64_t sceneLoadTick_ = 0;
  double scaledRemainder_ = 0;
  uint64_t headlessFrames_ = 0;
};
