// Base class of every behaviour attached to a scene object: hooks, routines and delayed calls.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Routine.h"
#include "platform/Vec3.h"

class SceneObject;
class Engine;

class Behaviour {
 public:
  virtual ~Behaviour() = default;

  // Creation hook: runs when the object is created (for a scene: for every behaviour of the
  // scene, in creation order, before any Start).
  virtual void Awake() {}
  // Start-up: runs after every Awake of the scene, in creation order.
  virtual void Start() {}
  // Per-frame tick, while enabled and the object is active in the tree.
  virtual void Update() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // A tap that landed on this object's collider (pressed over it).
  virtual void OnPointerDown() {}
  // Drag gestures on an interface element; positions in screen pixels.
  virtual void OnBeginDrag(Vec3 screen) {}
  virtual void OnDrag(Vec3 screen) {}
  virtual void OnEndDrag(Vec3 screen) {}
  // Application events.
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}

  SceneObject* gameObject() const { return object_; }
  Engine& engine() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool IsActiveAndEnabled() const;

  // Starts a routine; its first step runs at once. Returns an id for StopRoutine.
  uint64_t StartRoutine(Routine routine);
  void StopRoutine(uint64_t id);
  void StopAllRoutines();

  // Calls `fn` once, `delay` seconds of scaled time from now, unless cancelled first.
  void Invoke(const std::string& name, std::function<void()> fn, float delay);
  // Calls `fn` after `delay`, then every `period` seconds; the period is added to the
  // deadline, so the calls do not drift.
  void InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float period);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

 private:
  friend class SceneObject;
  friend class SceneLifecycle;
  friend class InputDispatcher;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  uint64_t order_ = 0;
};
