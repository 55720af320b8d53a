// One-time explanation panels for the portal and for stones.
#pragma once

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class Tutorials : public Behaviour {
 public:
  SceneObject* tutorialPanel = nullptr;
  // True while an explanation panel is on screen (taps on tiles are ignored then).
  bool PanelShown() const { return tutorialPanel && tutorialPanel->ActiveInHierarchy(); }
  // Read by the tile taps; the panels' own flags come with the feature tutorials.
  bool IsTutorialVisible() const { return PanelShown(); }
  // Called at the end of every shuffle; shows the panel that is due (feature tutorials).
  void ShowTutorial() {}
};
