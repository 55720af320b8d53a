// The feature tutorials: an empty container holding the portal panel and the stone panel, each a
// card over a dimmed backdrop with a small picture, two lines and a close button.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "aids/Tutorials.h"
#include "menus/DialogPlace.h"
#include "platform/Engine.h"
#include "scene/Ui.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

namespace {
// A small picture: a power-up's icon, an arrow, and the board cell it acts on.
SceneObject* ExplanationPanel(Engine& e, SceneObject* container, const std::string& name, const std::string& title,
                              const std::string& tool, const std::string& from, const std::string& to,
                              const std::string& line1, const std::string& line2, const std::string& closeOp) {
  SceneObject* p = Node(e, name, container, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  Panel(e, "Backdrop", p, {0, 0, 0}, Ui::kCoverAll, Ui::kCoverAll, Dim, "rect");
  SceneObject* card = Panel(e, "Card", p, {0, 0, 0}, 900, 900, Card);
  Label(e, "Title", card, {0, 340, 0}, title, 76, Ink, true);
  Icon(e, "Tool", card, {-280, 110, 0}, 150, 150, tool, Light);
  Icon(e, "From", card, {-20, 110, 0}, 170, 170, from, Light);
  SceneObject* arrow = Icon(e, "Arrow", card, {150, 110, 0}, 90, 90, "arrow", Gold);
  arrow->localRotation = -90;
  Icon(e, "To", card, {300, 110, 0}, 170, 170, to, Light);
  Label(e, "Line1", card, {0, -70, 0}, line1, 42, Ink, false, 0, 800);
  Label(e, "Line2", card, {0, -140, 0}, line2, 42, Ink, false, 0, 800);
  Ui::Button(e, "BtnClose", card, {0, -320, 0}, 340, 120, closeOp, std::nullopt, "Got it", Teal, 54);
  p->SetActive(false);
  return p;
}
}  // namespace

SceneObject* BuildTutorialPanel(Engine& e, const MainSceneParts& parts) {
  // The container stays shown between the two panels: it draws nothing and takes no input.
  SceneObject* panel = Node(e, "TutorialPanel", nullptr, {0, 0, 0}, 10, 10);
  Tutorials* t = parts.tutorials;
  t->tutorialPortalPanel = ExplanationPanel(e, panel, "PortalTutorial", "Portal", "portal", "hex", "cell",
                                            "Drag the portal onto any tile:", "it jumps straight into the empty cell.",
                                            "Tutorials.EndPortalTutorial");
  t->tutorialStoneScene = ExplanationPanel(e, panel, "StoneTutorial", "Stones", "hammer", "stone", "hex",
                                           "Stones never move.", "Drag the hammer onto one to break it into a tile.",
                                           "Tutorials.StoneTutorialEnd");
  panel->SetActive(false);
  t->tutorialPanel = panel;
  AddLayer(e, DialogPlace::PortalTutorial, "portalTutorial", t->tutorialPortalPanel, [t] { t->EndPortalTutorial(); });
  AddLayer(e, DialogPlace::StoneTutorial, "stoneTutorial", t->tutorialStoneScene, [t] { t->StoneTutorialEnd(); });
  return panel;
}

}  // namespace Scenes
