// Point lists of ellipses, arcs and rounded rectangles.
#include "platform/Outlines.h"

#include <algorithm>
#include <cmath>

namespace Outlines {
namespace {
// Builds each outline by stepping an angle in equal parts and placing a point by its cosine and
// sine. Segment counts that are too small are raised to a minimum.
constexpr float kPi = 3.14159265358979f;
}

std::vector<PaintPoint> Ellipse(PaintPoint c, float rx, float ry, int segments) {
  segments = std::max(segments, 8);
  std::vector<PaintPoint> out;
  out.reserve(static_cast<size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    // i stops short of segments, so the start is not repeated: 8 segments end at 315 degrees.
    float a = 2 * kPi * i / segments;
    out.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  return out;
}

std::vector<PaintPoint> Arc(PaintPoint c, float r, float fromDeg, float toDeg, int segments) {
  segments = std::max(segments, 2);
  std::vector<PaintPoint> out;
  // Both ends are included: 0 to 90 degrees in 2 segments gives 0, 45 and 90.
  for (int i = 0; i <= segments; ++i) {
    float a = (fromDeg + (toDeg - fromDeg) * i / segments) * kPi / 180.0f;
    out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return out;
}

std::vector<PaintPoint> RoundRect(float x0, float y0, float x1, float y1, float radius, int cornerSegments) {
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  // The swaps above keep both sides non-negative, as clamp needs its upper bound no lower than 0.
  // A 10 by 4 box limits a radius of 5 to 2.
  radius = std::clamp(radius, 0.0f, std::min(x1 - x0, y1 - y0) * 0.5f);
  if (radius <= 0.01f) return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  cornerSegments = std::max(cornerSegments, 1);
  std::vector<PaintPoint> out;
  const PaintPoint centres[4] = {
      {x1 - radius, y0 + radius}, {x1 - radius, y1 - radius}, {x0 + radius, y1 - radius}, {x0 + radius, y0 + radius}};
  // Each corner turns 90 degrees from its start, in the order of centres; the straight sides come
  // from joining one arc's end to the next one's start.
  const float starts[4] = {-90, 0, 90, 180};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= cornerSegments; ++i) {
      float a = (starts[k] + 90.0f * i / cornerSegments) * kPi / 180.0f;
      out.push_back({centres[k].x + radius * std::cos(a), centres[k].y + radius * std::sin(a)});
    }
  return out;
}

}  // namespace Outlines
