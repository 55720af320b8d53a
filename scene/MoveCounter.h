// The playing screen's count of slides so far, and the proven par beside it: the number the
// stars ask the player to aim at stays in sight while they play.
#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class GameController;

class MoveCounter : public Behaviour {
 public:
  GameController* gameController = nullptr;
  SceneObject* moves = nullptr;  // "Moves N"
  SceneObject* par = nullptr;    // "Par P", written by the par search; empty while unproven
  // The two stand this far either side of the centre when both show; alone, the count is centred.
  float pairOffset = 110;
  void Update() override;
};
