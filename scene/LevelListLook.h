// Colours the level list's buttons while the list shows: open levels teal, locked ones slate,
// so a locked level does not rely on its lock icon alone.
#pragma once

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class LevelListLook : public Behaviour {
 public:
  SceneObject* buttons = nullptr;  // parent of the level buttons (child 1 of each is its lock)
  void Update() override;
};
