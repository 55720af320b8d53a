// Delayed and repeating calls of an engine, due in scaled ticks and dying with their owner.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/IdCounter.h"

class Behaviour;
class SceneObject;
class FrameClock;

class CallScheduler {
 public:
  CallScheduler(const FrameClock& clock, IdCounter& ids) : clock_(clock), ids_(ids) {}

  // `period` 0 calls once; otherwise the period is added to the deadline, so calls do not drift.
  void Schedule(Behaviour* owner, const std::string& name, std::function<void()> fn, double delay, double period);
  // Cancels the owner's calls of that name, or all of its calls when `name` is null.
  void Cancel(const Behaviour* owner, const std::string* name);
  bool Pending(const Behaviour* owner, const std::string& name) const;
  // Runs the due calls, earliest deadline first, then in order of scheduling.
  void RunDue();
  void Clear() { calls_.clear(); }

 private:
  struct Entry {
    uint64_t seq;
    Behaviour* owner;
    std::weak_ptr<SceneObject> object;
    std::string name;
    std::function<void()> fn;
    int64_t due;
    int64_t period;  // 0 for a single call
    bool dead = false;
  };

  const FrameClock& clock_;
  IdCounter& ids_;
  std::vector<Entry> calls_;
};
