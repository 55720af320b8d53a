// The splash effect shown where a tile reaches its home cell.
#pragma once

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class GameEffects : public Behaviour {
 public:
  SceneObject* particleSplashes = nullptr;
  void SplashesAt(float x, float y);
};
