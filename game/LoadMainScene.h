// The start scene's behaviour: loads the main scene two seconds after it starts.
#pragma once

#include "platform/Behaviour.h"

class LoadMainScene : public Behaviour {
 public:
  void Start() override;
  void LoadScene();
};
