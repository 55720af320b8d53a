// Behaviour hooks forwarded to the engine's schedulers.
#include "platform/Behaviour.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

Engine& Behaviour::engine() const { return object_->engine(); }

// The flag changes even while the object is inactive or not yet awoken, but the hooks are then
// skipped. Setting the same value again does nothing, so a hook is not repeated.
void Behaviour::SetEnabled(bool on) {
  if (enabled_ == on) return;
  // Set before the hook runs, so code inside OnEnable or OnDisable already sees the new state.
  enabled_ = on;
  if (object_ && object_->ActiveInHierarchy() && awoken_) {
    if (on)
      OnEnable();
    else
      OnDisable();
  }
}

bool Behaviour::IsActiveAndEnabled() const { return enabled_ && object_ && object_->ActiveInHierarchy(); }

uint64_t Behaviour::StartRoutine(Routine routine) { return engine().StartRoutine(this, std::move(routine)); }
void Behaviour::StopRoutine(uint64_t id) { engine().StopRoutine(id); }
void Behaviour::StopAllRoutines() { engine().StopRoutines(this); }

void Behaviour::Invoke(const std::string& name, std::function<void()> fn, float delay) {
  // The final 0 is the period, which marks a call that runs once.
  engine().Invoke(this, name, std::move(fn), delay, 0);
}
void Behaviour::InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float period) {
  engine().Invoke(this, name, std::move(fn), delay, period);
}
void Behaviour::CancelInvoke(const std::string& name) { engine().CancelInvoke(this, &name); }
// A null name matches every call of this behaviour, where the overload above passes one name.
void Behaviour::CancelInvoke() { engine().CancelInvoke(this, nullptr); }
bool Behaviour::IsInvoking(const std::string& name) const { return engine().IsInvoking(this, name); }
