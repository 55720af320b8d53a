// The live behaviours of a scene: registration, the Awake/Start wake-up, per-frame ticks,
// activation hooks, application events and deferred destruction.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Behaviour;
class SceneObject;

class SceneLifecycle {
 public:
  // Told about a destroyed subtree before it is detached, so the schedulers drop what belongs to it.
  using ForgetFn = std::function<void(const std::vector<SceneObject*>& subtree, const std::vector<Behaviour*>& owners)>;
  void SetForget(ForgetFn fn) { forget_ = std::move(fn); }

  void Register(Behaviour* b);
  // While building (a scene builder, a template, a teardown) new behaviours wait to be woken.
  bool Building() const { return building_; }
  void SetBuilding(bool on) { building_ = on; }
  // Awake (and OnEnable) for every waiting behaviour in creation order, then Start for each;
  // entries whose object was destroyed meanwhile are skipped. Behaviours made by these hooks
  // wait for the next wake-up.
  void WakePending();
  // Update of every started, enabled and active behaviour, over a snapshot of the list.
  void Tick();
  // OnEnable/OnDisable down a subtree whose activity changed; `shown` runs for each object
  // that became active, after its behaviours' hooks.
  void ActiveChanged(SceneObject* obj, bool nowActive, const std::function<void(SceneObject*)>& shown);
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);

  // Marks the subtree destroyed; it goes at the next Flush.
  void Destroy(SceneObject* obj);
  // Runs OnDisable/OnDestroy of what was destroyed, then frees it (and whatever those hooks destroy).
  void FlushDestroyed();
  // OnDisable/OnDestroy of every live behaviour, newest first, and forgets them all.
  void TearDown();

 private:
  void DestroyNow(SceneObject* obj);

  std::vector<Behaviour*> behaviours_;  // creation order; null where one was destroyed
  std::vector<Behaviour*> toAwake_;
  bool holes_ = false;
  uint64_t nextOrder_ = 1;
  bool building_ = false;
  std::vector<std::shared_ptr<SceneObject>> destroyQueue_;
  ForgetFn forget_;
};
