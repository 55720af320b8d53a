// Colours the level list's buttons while the list shows: open levels teal, locked ones slate,
// so a locked level does not rely on its lock icon alone; and lights each level's best stars.
#pragma once

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class LevelListLook : public Behaviour {
 public:
  // Parent of the level buttons: child 1 of each is its lock, child 3 its row of three stars.
  SceneObject* buttons = nullptr;
  void Update() override;
};
