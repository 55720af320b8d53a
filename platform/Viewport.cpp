// Screen, world and canvas mappings of the orthographic camera.
#include "platform/Viewport.h"

#include <algorithm>

// Both sides stay at least 1 because the mappings divide by the height and by a canvas scale built
// from both.
void Viewport::SetSize(int w, int h) {
  w_ = std::max(1, w);
  h_ = std::max(1, h);
}

float Viewport::ViewWidth() const { return ViewHeight() * static_cast<float>(w_) / static_cast<float>(h_); }

// The y term is subtracted since screen y grows downward. With a 540 x 960 screen, size 5 and the
// camera at y 0, screen y 0 gives 0 - (0 - 480) * 10 / 960 = 5, the top edge.
Vec3 Viewport::ScreenToWorld(Vec3 s) const {
  float unitsPerPixel = ViewHeight() / static_cast<float>(h_);
  return {camera_.position.x + (s.x - w_ / 2.0f) * unitsPerPixel, camera_.position.y - (s.y - h_ / 2.0f) * unitsPerPixel,
          0};
}

Vec3 Viewport::WorldToScreen(Vec3 w) const {
  float pixelsPerUnit = static_cast<float>(h_) / ViewHeight();
  return {w_ / 2.0f + (w.x - camera_.position.x) * pixelsPerUnit, h_ / 2.0f - (w.y - camera_.position.y) * pixelsPerUnit,
          0};
}

float Viewport::CanvasScale() const {
  // The smaller ratio wins so the whole canvas fits: 1080 x 960 gives min(1, 0.5) = 0.5.
  return std::min(static_cast<float>(w_) / kCanvasWidth, static_cast<float>(h_) / kCanvasHeight);
}

Vec3 Viewport::CanvasToScreen(Vec3 c) const {
  float k = CanvasScale();
  return {w_ / 2.0f + c.x * k, h_ / 2.0f - c.y * k, 0};
}

Vec3 Viewport::ScreenToCanvas(Vec3 s) const {
  float k = CanvasScale();
  return {(s.x - w_ / 2.0f) / k, -(s.y - h_ / 2.0f) / k, 0};
}
