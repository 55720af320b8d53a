// Routine waits: each records its wake-up on the clock of the engine that runs the routine.
#include "platform/Routine.h"

#include "platform/FrameClock.h"

// A routine resumed by hand, outside any scheduler, has no clock: its waits end at once.
Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitSeconds w) {
  byTime = clock != nullptr;
  wakeTick = clock ? clock->ScaledNow() + SecondsToTicks(w.seconds) : 0;
  wakeFrame = clock ? clock->Frame() + 1 : 0;
  return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitFrame) {
  byTime = false;
  wakeFrame = clock ? clock->Frame() + 1 : 0;
  return {};
}
