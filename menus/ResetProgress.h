// The settings' "reset progress" button with its confirmation; a confirmed reset wipes the
// store through Menuitems_Utility and restarts the main scene.
#pragma once

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class ResetProgress : public Behaviour {
 public:
  SceneObject* confirmDialog = nullptr;

  void BtnResetProgress();
  void BtnConfirmReset();
  void BtnCancelReset();
};
