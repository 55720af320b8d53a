// Small builders for interface elements on the reference canvas (1080 x 1920, origin at the
// centre, y up): panels, labels, buttons and icons.
#pragma once
#include <optional>
#include <string>

#include "platform/SceneObject.h"
#include "platform/Vec3.h"

class Engine;

namespace Ui {
namespace Palette {
inline constexpr Color Backdrop = Color::Rgb(28, 36, 46);
inline constexpr Color Dim = Color::Rgb(12, 16, 22, 0.72f);
inline constexpr Color Card = Color::Rgb(247, 241, 230);
inline constexpr Color CardShade = Color::Rgb(226, 216, 199);
inline constexpr Color Ink = Color::Rgb(52, 58, 70);
inline constexpr Color InkSoft = Color::Rgb(110, 116, 128);
inline constexpr Color Light = Color::Rgb(244, 246, 250);
inline constexpr Color Teal = Color::Rgb(58, 163, 154);
inline constexpr Color Coral = Color::Rgb(233, 128, 110);
inline constexpr Color Gold = Color::Rgb(242, 193, 78);
inline constexpr Color Slate = Color::Rgb(72, 90, 112);
}  // namespace Palette

// The side of a backdrop that covers the whole window whatever its shape: the canvas is fitted
// into the window, and a window allowed from 200 to 16384 pixels a side shows at most about 82
// canvas heights across (or canvas widths down).
inline constexpr float kCoverAll = 1920.0f * 90;

SceneObject* Node(Engine& e, const std::string& name, SceneObject* parent, Vec3 pos, float w = 0, float h = 0);
SceneObject* Panel(Engine& e, const std::string& name, SceneObject* parent, Vec3 pos, float w, float h, Color color,
                   const std::string& sprite = "panel", bool blocksInput = true);
SceneObject* Label(Engine& e, const std::string& name, SceneObject* parent, Vec3 pos, const std::string& text,
                   float size, Color color = Palette::Ink, bool bold = false, int align = 0, float width = 900);
SceneObject* Icon(Engine& e, const std::string& name, SceneObject* parent, Vec3 pos, float w, float h,
                  const std::string& sprite, Color color = Palette::Light);
// A button bound to an operation ("Class.Operation") with an optional argument; its child 0 is
// its label (when given).
SceneObject* Button(Engine& e, const std::string& name, SceneObject* parent, Vec3 pos, float w, float h,
                    const std::string& operation, std::optional<int> argument, const std::string& label,
                    Color color = Palette::Teal, float labelSize = 56, const std::string& sprite = "button");
}  // namespace Ui
