// Starts the Facebook client when the scene is created, or reports activation when it runs.
#pragma once

#include "platform/Behaviour.h"

class My_FB_Initializer : public Behaviour {
 public:
  void Awake() override;
  void InitCallback();
  void OnHidePlaza(bool isGameShown);
};
