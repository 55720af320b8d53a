// The two shapes most panels take: a centred dialog over a dimmed backdrop, and a sheet that
// slides up from below the screen.
#pragma once
#include <string>
#include <vector>

class Engine;
class SceneObject;

namespace Scenes {

// A dialog: child 0 the backdrop, child 1 the panel (returned in `panelOut`).
SceneObject* DialogShell(Engine& e, const std::string& name, float w, float h, SceneObject** panelOut);

// A sliding panel: child 0 the backdrop (hidden until it opens), child 1 the sheet, which rests
// below the screen; `refs` receives the hidden, resting and overshoot heights.
SceneObject* SlidingPanel(Engine& e, const std::string& name, float sheetHeight, const std::string& title,
                          const std::string& closeOp, std::vector<SceneObject*>& refs, SceneObject** sheetOut);

}  // namespace Scenes
