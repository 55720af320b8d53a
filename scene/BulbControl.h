// The bulb control of the playing screen: one button hides the tiles to show the numbered
// background, the other shows them again; only the one that applies is shown.
#pragma once

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class BulbControl : public Behaviour {
 public:
  SceneObject* tilesContainer = nullptr;
  SceneObject* hideButton = nullptr;
  SceneObject* showButton = nullptr;
  void Update() override;
};
