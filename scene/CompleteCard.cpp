// Switches the level-complete card between a level and a tutorial level.
#include "scene/CompleteCard.h"

#include "game/GameController.h"

void CompleteCard::Update() {
  if (!regularPanel) return;
  bool regular = regularPanel->ActiveSelf();
  SetText(caption, regular ? "LEVEL" : "TUTORIAL");
  // Without a controller the level counts as not skipped.
  const bool skipped = gameController && gameController->LevelSkipped();
  const char* heading = skipped ? "Level skipped" : "Level Complete!";
  if (title && GetText(title) != heading) SetText(title, heading);
  // This line is shown exactly when the regular panel is not, so equal states mean it is out of
  // step and has to be switched.
  if (tutorialLine && tutorialLine->ActiveSelf() == regular) tutorialLine->SetActive(!regular);
  for (SceneObject* o : {levelNumber, moves})
    if (o && o->ActiveSelf() != regular) o->SetActive(regular);
}
