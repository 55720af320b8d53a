// One-time explanation panels for the portal and for stones.
#pragma once

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class Tutorials : public Behaviour {
 public:
  SceneObject* tutorialPanel = nullptr;        // the container; draws nothing itself
  SceneObject* tutorialStoneScene = nullptr;   // the stone panel
  SceneObject* tutorialPortalPanel = nullptr;  // the portal panel

  // True while either panel is on screen (taps on tiles are ignored then).
  bool IsTutorialVisible() const;
  // Shows the panel that is due, if any: the portal panel from level 4 on, then the stone panel
  // on a board with a stone; each once ("t_portal", "t_stone").
  void ShowTutorial();
  // The close buttons of the two panels.
  void StoneTutorialEnd();
  void EndPortalTutorial();
};
