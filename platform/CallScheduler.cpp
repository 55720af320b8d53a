// Delayed and repeating calls: deadlines in whole ticks, run in a stable order.
#include "platform/CallScheduler.h"

#include <algorithm>

#include "platform/Behaviour.h"
#include "platform/FrameClock.h"
#include "platform/SceneWalk.h"

void CallScheduler::Schedule(Behaviour* owner, const std::string& name, std::function<void()> fn, double delay,
                             double period) {
  SceneObject* obj = owner ? owner->gameObject() : nullptr;
  // The weak pointer lets RunDue notice that the object is gone without keeping it alive. A period
  // of zero or less is stored as 0, meaning one run.
  calls_.push_back(Entry{ids_.Take(), owner, obj ? obj->weak_from_this() : std::weak_ptr<SceneObject>{}, name,
                         std::move(fn), clock_.ScaledNow() + SecondsToTicks(delay),
                         period > 0 ? SecondsToTicks(period) : 0, false});
}

void CallScheduler::Cancel(const Behaviour* owner, const std::string* name) {
  // Entries are only marked, so a running call may cancel others or itself; RunDue erases them at
  // its end.
  for (auto& c : calls_)
    if (c.owner == owner && (!name || c.name == *name)) c.dead = true;
}

bool CallScheduler::Pending(const Behaviour* owner, const std::string& name) const {
  for (auto& c : calls_)
    if (c.owner == owner && c.name == name && !c.dead) return true;
  return false;
}

void CallScheduler::RunDue() {
  // The guard stops a call that keeps scheduling due calls from holding the frame forever.
  for (int guard = 0; guard < 1000; ++guard) {
    Entry* next = nullptr;
    for (auto& c : calls_) {
      if (c.dead || c.due > clock_.ScaledNow()) continue;
      if (c.owner && !ObjectAlive(c.object)) {
        c.dead = true;
        continue;
      }
      // The earliest deadline wins, and the lower seq breaks a tie. The search restarts after each
      // call, since that call may have added or cancelled entries.
      if (!next || c.due < next->due || (c.due == next->due && c.seq < next->seq)) next = &c;
    }
    if (!next) break;
    // The function is copied and its entry updated before the call, which may itself change
    // calls_. A repeating call due at 100 with period 30 runs for 100, 130 and 160 when now is
    // 170, then waits for 190.
    std::function<void()> fn = next->fn;
    if (next->period > 0)
      next->due += next->period;
    else
      next->dead = true;
    fn();
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Entry& c) { return c.dead; }), calls_.end());
}
