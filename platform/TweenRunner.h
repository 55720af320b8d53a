// The running tweens of an engine: advanced in whole ticks, landing exactly on their end values.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/IdCounter.h"
#include "platform/Tween.h"

class FrameClock;
class SceneObject;

class TweenRunner {
 public:
  // `inFrame` tells whether a frame is running: a tween made during one starts moving in the next.
  TweenRunner(const FrameClock& clock, IdCounter& ids, const bool& inFrame) : clock_(clock), ids_(ids), inFrame_(inFrame) {}

  uint64_t Start(const TweenSpec& tween);
  void SetComplete(uint64_t id, std::function<void()> fn);
  void SetEase(uint64_t id, Ease ease);
  bool Active(uint64_t id) const;
  // Jumps the object's tweens to their ends and runs their completions.
  void Complete(const SceneObject* obj);
  // Stops the object's tweens where they are.
  void Kill(const SceneObject* obj);
  int Count(const SceneObject* obj) const;
  void Advance(int64_t deltaTicks);
  void Clear() { tweens_.clear(); }

 private:
  struct Entry {
    uint64_t id;
    TweenSpec tween;
    std::weak_ptr<SceneObject> object;
    TweenStart start;
    int64_t elapsed = 0;
    int64_t duration = 0;
    Ease ease = Ease::OutQuad;
    std::function<void()> onComplete;
    bool dead = false;
    uint64_t heldUntilFrame = 0;
  };
  // Lands on the end value; the completion is handed out to run after the sweep.
  static void Finish(Entry& t, std::vector<std::function<void()>>& completions);
  void SweepAndComplete(std::vector<std::function<void()>>& completions);

  const FrameClock& clock_;
  IdCounter& ids_;
  const bool& inFrame_;
  std::vector<Entry> tweens_;
};
