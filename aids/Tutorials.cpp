// The feature tutorials: which explanation panel is due, and remembering that it was seen.
#include "aids/Tutorials.h"

#include "game/GameController.h"
#include "platform/Engine.h"

namespace {
void Show(SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

bool Tutorials::IsTutorialVisible() const {
  return (tutorialStoneScene && tutorialStoneScene->ActiveSelf()) || (tutorialPortalPanel && tutorialPortalPanel->ActiveSelf());
}

void Tutorials::ShowTutorial() {
  auto& prefs = engine().Prefs();
  GameController* gc = GameController::self;
  if (prefs.GetInt("t_portal", 0) == 0) {
    // Until the portal panel has been closed once, the stone panel waits, even on a board with a
    // stone; below level 4 nothing is shown.
    if (!gc || gc->lastLevel < 4) return;
    Show(tutorialPanel, true);
    Show(tutorialPortalPanel, true);
    return;
  }
  if (prefs.GetInt("t_stone", 0) != 0) {
    Show(tutorialPanel, false);
    return;
  }
  if (!engine().FindWithTag("stone")) return;
  Show(tutorialPanel, true);
  Show(tutorialStoneScene, true);
}

void Tutorials::StoneTutorialEnd() {
  Show(tutorialStoneScene, false);
  engine().Prefs().SetInt("t_stone", 1);
  // The flag must be stored first: ShowTutorial reads it again and would otherwise put the panel
  // just closed back up. With both flags set it hides the container.
  ShowTutorial();
}

void Tutorials::EndPortalTutorial() {
  Show(tutorialPortalPanel, false);
  engine().Prefs().SetInt("t_portal", 1);
  ShowTutorial();
}
