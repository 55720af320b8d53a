// The drawing primitives a registered picture draws with; the window backend implements them.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Outlines.h"
#include "platform/Vec3.h"

// Colour with float channels 0..1 (straight alpha), with the blends the pictures use.
struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
  static Rgba From(const Color& c) { return {c.r, c.g, c.b, c.a}; }
  Rgba Scaled(float k) const { return {r * k, g * k, b * k, a}; }
  Rgba Alpha(float k) const { return {r, g, b, a * k}; }
  Rgba Mul(const Rgba& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Rgba Mix(const Rgba& o, float t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
  }
};

// Where one picture goes: a box of w x h screen pixels around a centre, turned by (c, s).
// Pictures are designed in units of the box (-0.5 .. 0.5 across, y up), so the same picture
// fits a world face, an interface element or a particle.
struct PaintBox {
  float cx = 0, cy = 0, c = 1, s = 0;
  float w = 1, h = 1;
  float unit = 1;  // screen pixels per design unit (a canvas pixel, or 1/100 world unit)
  bool pressed = false;   // on a button being held down
  bool disabled = false;  // on a button that cannot be pressed

  // Local pixels (y up, about the centre) to the screen (y down).
  PaintPoint Map(float x, float y) const { return {cx + x * c - y * s, cy - (x * s + y * c)}; }
  // Box units to the screen, with an extra shift in pixels.
  PaintPoint U(float ux, float uy, float dx = 0, float dy = 0) const { return Map(ux * w + dx, uy * h + dy); }
  std::vector<PaintPoint> Map(const std::vector<PaintPoint>& unitPts, float dx = 0, float dy = 0) const {
    std::vector<PaintPoint> out;
    out.reserve(unitPts.size());
    for (const PaintPoint& p : unitPts) out.push_back(U(p.x, p.y, dx, dy));
    return out;
  }
  // Local pixel points (not box units) to the screen.
  std::vector<PaintPoint> MapPixels(const std::vector<PaintPoint>& localPts) const {
    std::vector<PaintPoint> out;
    out.reserve(localPts.size());
    for (const PaintPoint& p : localPts) out.push_back(Map(p.x, p.y));
    return out;
  }
  float MinPx() const { return std::min(std::fabs(w), std::fabs(h)); }
};

// Everything takes screen pixels; the helpers below map box units first.
class Painter {
 public:
  virtual ~Painter() = default;

  // Fills an outline that is star-shaped around the mean of its points. The edge fades to
  // transparent over `feather` pixels centred on the outline moved outwards by `grow`
  // pixels: 1 gives an anti-aliased edge, more a glow or a soft shadow. `rim`, when given,
  // colours each outline point (bevels, gradients).
  virtual void Polygon(const std::vector<PaintPoint>& pts, Rgba centre, float feather = 1.0f, float grow = 0.0f,
                       const std::vector<Rgba>* rim = nullptr) = 0;
  // A thick polyline with soft sides; closed joins the last point to the first.
  virtual void Polyline(const std::vector<PaintPoint>& pts, float width, Rgba color, bool closed = false) = 0;
  // One line of text centred on a point, `px` pixels high.
  virtual void Text(const std::string& text, PaintPoint centre, float px, Rgba color, bool bold = false) = 0;
  // Another registered picture, drawn into `box` (an unknown name draws a plain rounded box).
  virtual void Image(const std::string& name, const PaintBox& box, Rgba tint) = 0;

  // An ellipse in box units.
  void Circle(const PaintBox& box, PaintPoint centre, float rx, float ry, int segments, Rgba color,
              float feather = 1.0f, float grow = 0.0f) {
    Polygon(box.Map(Outlines::Ellipse(centre, rx, ry, segments)), color, feather, grow);
  }
  // A rectangle with round corners in box units.
  void RoundedRect(const PaintBox& box, float x0, float y0, float x1, float y1, float radius, int cornerSegments,
                   Rgba color, float feather = 1.0f, float grow = 0.0f) {
    Polygon(box.Map(Outlines::RoundRect(x0, y0, x1, y1, radius, cornerSegments)), color, feather, grow);
  }
};
