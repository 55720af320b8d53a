// Routine scheduling: a routine is never destroyed while it runs, only marked and swept afterwards.
#include "platform/RoutineScheduler.h"

#include <algorithm>

#include "platform/Behaviour.h"
#include "platform/FrameClock.h"
#include "platform/SceneWalk.h"

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) {
  for (auto& r : routines_)
    if (r.id == id) return &r;
  return nullptr;
}

uint64_t RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  if (!routine.Valid()) return 0;
  uint64_t id = ids_.Take();
  routine.BindClock(&clock_);
  SceneObject* obj = owner ? owner->gameObject() : nullptr;
  routines_.push_back(Entry{id, owner, obj ? obj->weak_from_this() : std::weak_ptr<SceneObject>{}, std::move(routine), false});
  // The first step runs at once. The entry may move while it runs (the vector can grow),
  // so it is found again by id afterwards.
  Routine step = std::move(routines_.back().routine);
  step.Resume();
  if (Entry* e = Find(id)) {
    if (e->dead || step.Done())
      e->dead = true;
    else
      e->routine = std::move(step);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [&](const Entry& r) { return r.dead && !r.routine.Valid(); }),
                  routines_.end());
  return id;
}

void RoutineScheduler::Stop(uint64_t id) {
  for (auto& r : routines_)
    if (r.id == id) r.dead = true;
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  for (auto& r : routines_)
    if (r.owner == owner) r.dead = true;
}

int RoutineScheduler::Running(const Behaviour* owner) const {
  int n = 0;
  for (auto& r : routines_)
    if (r.owner == owner && !r.dead) ++n;
  return n;
}

void RoutineScheduler::RunDue() {
  std::vector<uint64_t> due;
  for (auto& r : routines_) {
    if (r.dead || !r.routine.Valid()) continue;
    const auto& pr = r.routine.Promise();
    if (clock_.Frame() < pr.wakeFrame) continue;
    if (pr.byTime && clock_.ScaledNow() < pr.wakeTick) continue;
    due.push_back(r.id);
  }
  for (uint64_t id : due) {
    Entry* e = Find(id);
    if (!e || e->dead) continue;
    if (e->owner && !ObjectAlive(e->object)) {
      e->dead = true;
      continue;
    }
    // Take the routine out while it runs: it may start others and grow the vector.
    Routine step = std::move(e->routine);
    step.Resume();
    Entry* again = Find(id);
    if (!again) continue;
    if (again->dead || step.Done())
      again->dead = true;
    else
      again->routine = std::move(step);
  }
  SweepStopped();
}

void RoutineScheduler::SweepStopped() {
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Entry& r) { return r.dead; }),
                  routines_.end());
}
