// What the reward panels share: a confetti burst and a puff of smoke, each hidden until a
// reward shows it, a full-screen shell and the stops of a slide.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Vec3.h"

class SceneObject;

namespace Scenes {
// A reward sheet's slide stops: waiting below the canvas (far enough that a tall window does
// not show it there), at rest, and the overshoot it slides in through.
inline constexpr float kRewardHidden = -(Engine::kCanvasHeight + 800), kRewardRest = 0, kRewardOvershoot = 60;

SceneObject* RewardConfetti(Engine& e, SceneObject* parent, Vec3 pos);
SceneObject* RewardSmoke(Engine& e, SceneObject* parent);
// A full-screen panel: child 0 a dim backdrop that takes the taps below it, child 1 its card.
SceneObject* RewardShell(Engine& e, const std::string& name, float w, float h, SceneObject** card);
// Reference objects at these local heights under `parent`, appended to `out` (a slide's stops).
void RewardRefs(Engine& e, SceneObject* parent, const std::string& name, std::initializer_list<float> heights,
                std::vector<SceneObject*>& out);
}  // namespace Scenes
