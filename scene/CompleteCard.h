// The card of the level-complete screen names what was completed: a level (with its number
// below), or a tutorial level, which has no number and no move count to show; a level solved by a
// paid skip has a title of its own.
#pragma once

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class GameController;

class CompleteCard : public Behaviour {
 public:
  GameController* gameController = nullptr;
  SceneObject* title = nullptr;  // the regular panel's title
  SceneObject* regularPanel = nullptr;  // LvlComplete[0]
  SceneObject* caption = nullptr;
  SceneObject* tutorialLine = nullptr;
  // Shown for a level only: a tutorial level has no number and no count worth showing.
  SceneObject* levelNumber = nullptr;
  SceneObject* moves = nullptr;
  void Update() override;
};
