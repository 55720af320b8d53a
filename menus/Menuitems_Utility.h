// Wipes the preference store when its object is created (the "reset progress" of the settings).
#pragma once

#include "platform/Behaviour.h"

class Menuitems_Utility : public Behaviour {
 public:
  void Awake() override;
};
