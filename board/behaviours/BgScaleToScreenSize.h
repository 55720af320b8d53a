// The background scaler the build calls at its end; the background already fills the view.
#pragma once

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class BgScaleToScreenSize : public Behaviour {
 public:
  SceneObject* sr = nullptr;  // the background's sprite renderer
  void Resize() {}
};
