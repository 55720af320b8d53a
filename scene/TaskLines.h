// Keeps the playing screen's task line from repeating the level's description under it.
#pragma once

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class TaskLines : public Behaviour {
 public:
  SceneObject* task = nullptr;         // levelTask1
  SceneObject* description = nullptr;  // levelDesc
  void Update() override;
};
