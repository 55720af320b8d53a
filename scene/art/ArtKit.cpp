// Unit outlines, bevels and shadows shared by the game's pictures.
#include "scene/art/ArtKit.h"

namespace ArtKit {

// Corners run counterclockwise from the top: (0, 0.577), then (-0.5, 0.289), and so on. The
// upright sides therefore lie at x = -0.5 and 0.5, which makes the width 1.
Pts HexUnit() {
  Pts v;
  for (int i = 0; i < 6; ++i) {
    float a = (90.0f + 60.0f * i) * kPi / 180.0f;
    v.push_back({kHexRadius * std::cos(a), kHexRadius * std::sin(a)});
  }
  return v;
}

// Outer and inner corners alternate, starting with an outer one at the top. Five points give ten
// corners, 36 degrees apart.
Pts StarUnit(float outer, float inner, int points) {
  Pts v;
  for (int i = 0; i < points * 2; ++i) {
    float r = i % 2 == 0 ? outer : inner;
    float a = (90.0f + 180.0f * i / points) * kPi / 180.0f;
    v.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return v;
}

Pts Rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

Pts Scale(const Pts& pts, float k, float ox, float oy) {
  Pts out;
  out.reserve(pts.size());
  for (const PaintPoint& p : pts) out.push_back({p.x * k + ox, p.y * k + oy});
  return out;
}

// Positive degrees turn counterclockwise with y up. The pivot is the origin, not the shape's own
// centre, so an off-centre shape also moves.
Pts Rotate(const Pts& pts, float deg) {
  float c = std::cos(deg * kPi / 180), s = std::sin(deg * kPi / 180);
  Pts out;
  out.reserve(pts.size());
  for (const PaintPoint& p : pts) out.push_back({p.x * c - p.y * s, p.x * s + p.y * c});
  return out;
}

// A radius of 10 gives 7 and is raised to 12; 60 gives 42; 200 gives 140 and is cut to 72.
int Segments(float radiusPx) { return std::clamp(static_cast<int>(radiusPx * 0.7f), 12, 72); }

std::vector<Rgba> Bevel(const Pts& screenPts, PaintPoint centre, float extent, Rgba base, float light, float dark) {
  std::vector<Rgba> out;
  out.reserve(screenPts.size());
  for (const PaintPoint& p : screenPts) {
    // Screen y grows downwards, hence the minus sign. A point half the extent above the centre
    // gets up = 0.5, so light = 0.12 brightens it by 6 percent. An extent of zero or less leaves
    // the base colour.
    float up = extent > 0 ? std::clamp(-(p.y - centre.y) / extent, -1.0f, 1.0f) : 0;
    float k = up >= 0 ? 1 + light * up : 1 + dark * up;
    Rgba c = base.Scaled(k);
    // Only the brightness may vary along the rim; the opacity stays that of the base.
    c.a = base.a;
    out.push_back(c);
  }
  return out;
}

void BevelFill(Painter& p, const Pts& pts, PaintPoint centre, float extent, Rgba base, float light, float dark) {
  // The rim holds one colour per outline point, in the same order, so both must come from the same
  // pts.
  auto rim = Bevel(pts, centre, extent, base, light, dark);
  p.Polygon(pts, base, 1.0f, 0.0f, &rim);
}

// Takes points already in pixels, where a positive dy moves the copy down. Call it before painting
// the shape itself, or the shadow lands on top.
void Shadow(Painter& p, const Pts& pts, float dy, float feather, float alpha) {
  Pts s = pts;
  for (PaintPoint& q : s) q.y += dy;
  p.Polygon(s, {0.05f, 0.07f, 0.1f, alpha}, feather, feather * 0.1f);
}

}  // namespace ArtKit
