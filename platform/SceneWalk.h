// Small helpers over the scene tree shared by the engine's parts: a depth-first walk and a liveness test.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/SceneObject.h"

// Visits `obj` and then its subtree, parents before children, in child order.
template <class F>
void Walk(SceneObject* obj, F&& f) {
  if (!obj) return;
  f(obj);
  for (auto& c : obj->Children()) Walk(c.get(), f);
}

// True while the object exists and has not been destroyed (its destruction may still be pending).
inline bool ObjectAlive(const std::weak_ptr<SceneObject>& w) {
  auto p = w.lock();
  return p && !p->IsDestroyed();
}

// One sequence of ids shared by routines, calls and tweens: the order of scheduling across
// them, and the tweens' shake seeds, come from it.
struct IdCounter {
  uint64_t next = 1;
  uint64_t Take() { return next++; }
};
