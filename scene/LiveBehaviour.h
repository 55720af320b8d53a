// The live behaviour of a class that the main scene puts on an object of its own, named after
// the class: how the buttons' operations, the runner and the dump reach a behaviour that has no
// static instance of its own.
#pragma once
#include <string>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

template <class T>
T* LiveBehaviour(const Engine& e, const std::string& name) {
  SceneObject* o = e.FindByName(name);
  return o ? o->GetBehaviour<T>() : nullptr;
}
