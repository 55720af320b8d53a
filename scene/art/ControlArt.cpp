// Panels and push buttons: soft-shadowed rounded boxes, pills that sink when pressed, flat backdrops.
#include <algorithm>
#include <cmath>

#include "platform/Drawings.h"
#include "scene/art/ArtKit.h"
#include "scene/art/GameArt.h"

using namespace ArtKit;

namespace {

void RoundedPanel(Painter& p, const PaintBox& f, Rgba col, float radiusUnits) {
  float hw = std::fabs(f.w) * 0.5f, hh = std::fabs(f.h) * 0.5f;
  float rad = std::min(radiusUnits * f.unit, std::min(hw, hh));
  int seg = std::clamp(static_cast<int>(rad * 0.4f), 3, 16);
  auto pts = f.MapPixels(Outlines::RoundRect(-hw, -hh, hw, hh, rad, seg));
  Shadow(p, pts, 10 * f.unit, 28 * f.unit, 0.3f * col.a);
  BevelFill(p, pts, f.U(0, 0), hh, col, 0.05f, 0.04f);
}

void Pill(Painter& p, const PaintBox& f, Rgba col) {
  float hw = std::fabs(f.w) * 0.5f, hh = std::fabs(f.h) * 0.5f;
  float rad = std::min(hw, hh);
  int seg = std::clamp(static_cast<int>(rad * 0.3f), 4, 18);
  float depth = std::min(8 * f.unit, hh * 0.3f);
  // The pressed face sinks towards its base; the base itself stays where it was.
  float sink = f.pressed ? depth * 0.6f : 0;
  auto at = [&](float dy) { return f.MapPixels(Outlines::RoundRect(-hw, -hh + dy, hw, hh + dy, rad, seg)); };
  Rgba face = f.pressed ? col.Scaled(0.86f) : col;
  if (!f.pressed) Shadow(p, at(-depth), 6 * f.unit, 18 * f.unit, 0.3f * col.a);
  p.Polygon(at(-depth + sink), col.Scaled(0.68f));
  auto top = at(0);
  BevelFill(p, top, f.U(0, 0), hh, face, 0.12f, 0.06f);
  // A soft highlight along the upper half.
  auto hl = f.MapPixels(Outlines::RoundRect(-hw + rad * 0.5f, hh * 0.15f, hw - rad * 0.5f, hh * 0.75f, rad * 0.5f, seg));
  p.Polygon(hl, {1, 1, 1, 0.14f * col.a}, std::max(2.0f, hh * 0.2f));
}

// A flat box with slightly rounded corners: backdrops and dimmers.
void FlatBox(Painter& p, const PaintBox& f, Rgba col) {
  float hw = std::fabs(f.w) * 0.5f, hh = std::fabs(f.h) * 0.5f;
  float rad = std::min(std::min(hw, hh) * 0.25f, 12 * f.unit);
  p.Polygon(f.MapPixels(Outlines::RoundRect(-hw, -hh, hw, hh, rad, 4)), col);
}

}  // namespace

namespace GameArt {

void RegisterControls() {
  Drawing panel;
  panel.draw = [](Painter& p, const PaintBox& f, Rgba tint) { RoundedPanel(p, f, tint, 32); };
  // Panels, pills and boxes are copied from pictures; each look (pressed, disabled) has its own.
  panel.cacheable = true;
  panel.corner = 32;
  Drawings::Register("panel", panel);
  Drawing button;
  button.draw = Pill;
  button.drawsPressed = true;
  button.cacheable = true;
  Drawings::Register("button", button);
  Drawing rect;
  rect.draw = FlatBox;
  rect.cacheable = true;
  rect.flatInset = 12;  // FlatBox's largest corner
  rect.corner = 12;
  Drawings::Register("rect", rect);
  // A tap target that shows nothing.
  Drawing none;
  none.draw = [](Painter&, const PaintBox&, Rgba) {};
  none.blank = true;
  Drawings::Register("none", none);
}

}  // namespace GameArt
