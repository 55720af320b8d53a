// Outlines as point lists in any space (the caller maps them to the screen).
#pragma once
#include <vector>

struct PaintPoint {
  float x = 0, y = 0;
};

namespace Outlines {
// `segments` points around the ellipse, starting on the +x axis, anticlockwise (y up).
std::vector<PaintPoint> Ellipse(PaintPoint c, float rx, float ry, int segments);
// segments + 1 points from fromDeg to toDeg.
std::vector<PaintPoint> Arc(PaintPoint c, float r, float fromDeg, float toDeg, int segments);
// A closed outline; the radius is clamped to half the shorter side.
std::vector<PaintPoint> RoundRect(float x0, float y0, float x1, float y1, float radius, int cornerSegments);
}  // namespace Outlines
