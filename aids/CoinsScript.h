// The shower of flying coins that accompanies a coin reward; hides itself after 3 seconds.
#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/Vec3.h"

class CoinsScript : public Behaviour {
 public:
  std::vector<SceneObject*> coins;
  std::vector<Vec3> movements;  // x horizontal speed, y negated vertical speed, z spin
  float timer = 0;

  void OnEnable() override;
  void Update() override;
};
