// Helpers over the scene tree shared by the engine's parts: a depth-first walk and a liveness test.
#pragma once
#include <memory>

#include "platform/SceneObject.h"

// Visits `obj` and then its subtree, parents before children, in child order.
template <class F>
void Walk(SceneObject* obj, F&& f) {
  if (!obj) return;
  f(obj);
  for (auto& c : obj->Children()) Walk(c.get(), f);
}

// Like Walk, but passes over every branch holding no stepped part (body, scroll view, particles).
template <class F>
void WalkParts(SceneObject* obj, F&& f) {
  if (!obj || obj->PartsBelow() == 0) return;
  f(obj);
  for (auto& c : obj->Children()) WalkParts(c.get(), f);
}

// True while the object exists and has not been destroyed (its destruction may still be pending).
inline bool ObjectAlive(const std::weak_ptr<SceneObject>& w) {
  auto p = w.lock();
  return p && !p->IsDestroyed();
}
