// Dialog and sliding-panel shells.
#include "scene/screens/PanelShells.h"

#include <optional>

#include "platform/Engine.h"
#include "scene/Ui.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

SceneObject* DialogShell(Engine& e, const std::string& name, float w, float h, SceneObject** panelOut) {
  SceneObject* d = Node(e, name, nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  Panel(e, "Backdrop", d, {0, 0, 0}, Ui::kCoverAll, Ui::kCoverAll, Dim, "rect");
  *panelOut = Panel(e, "Panel", d, {0, 0, 0}, w, h, Card);
  return d;
}

SceneObject* SlidingPanel(Engine& e, const std::string& name, float sheetHeight, const std::string& title,
                          const std::string& closeOp, std::vector<SceneObject*>& refs, SceneObject** sheetOut) {
  // Hidden well below the canvas, so that no part of a tall sheet shows at the bottom of the
  // screen, of a tall window either.
  const float kHidden = -(Engine::kCanvasHeight + sheetHeight / 2 + 200);
  constexpr float kRest = 0, kOvershoot = 60;
  SceneObject* panel = Node(e, name, nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  Panel(e, "Backdrop", panel, {0, 0, 0}, Ui::kCoverAll, Ui::kCoverAll, Dim, "rect")->SetActive(false);
  SceneObject* sheet = Panel(e, "Sheet", panel, {0, kHidden, 0}, 860, sheetHeight, Card);
  float top = sheetHeight / 2;
  Label(e, "Title", sheet, {0, top - 120, 0}, title, 76, Ink, true);
  Ui::Button(e, "BtnClose", sheet, {360, top - 110, 0}, 100, 100, closeOp, std::nullopt, "X", Slate, 50, "circle");
  for (float y : {kHidden, kRest, kOvershoot}) refs.push_back(Node(e, name + "Ref", panel, {0, y, 0}));
  *sheetOut = sheet;
  return panel;
}

}  // namespace Scenes
