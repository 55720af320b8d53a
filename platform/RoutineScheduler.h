// The running routines of an engine: started, resumed when their wait is due, and dying with their owner.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Routine.h"
#include "platform/IdCounter.h"

class Behaviour;
class SceneObject;
class FrameClock;

class RoutineScheduler {
 public:
  RoutineScheduler(const FrameClock& clock, IdCounter& ids) : clock_(clock), ids_(ids) {}

  // Runs the first step at once; returns 0 for an empty routine.
  uint64_t Start(Behaviour* owner, Routine routine);
  void Stop(uint64_t id);
  void StopAll(const Behaviour* owner);
  int Running(const Behaviour* owner) const;
  // Resumes every routine whose wait is due; those that finish, or whose owner is gone, end.
  void RunDue();
  // Frees the frames of the routines that were stopped (their cleanup runs now).
  void SweepStopped();
  void Clear() { routines_.clear(); }

 private:
  struct Entry {
    uint64_t id;
    Behaviour* owner;
    std::weak_ptr<SceneObject> object;
    Routine routine;
    bool dead = false;
  };
  Entry* Find(uint64_t id);

  const FrameClock& clock_;
  IdCounter& ids_;
  std::vector<Entry> routines_;
};
