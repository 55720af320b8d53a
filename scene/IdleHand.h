// The idle hand pointer of the playing screen: when shown, it hovers over a tile that can
// slide into the empty cell and taps at it, so a player who is stuck sees what to do.
#pragma once

#include "platform/Behaviour.h"

class IdleHand : public Behaviour {
 public:
  void OnEnable() override;
  void Update() override;

 private:
  float phase_ = 0;
};
