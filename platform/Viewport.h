// Camera and canvas maths: screen pixels (y down) to world units and to the reference canvas (y up).
#pragma once
#include "platform/Vec3.h"

struct Camera {
  Vec3 position{0, 0, -10};
  float orthographicSize = 5;  // half the view height in world units
};

class Viewport {
 public:
  // Reference canvas (1080 x 1920, origin at its centre, y up) fitted into the screen.
  static constexpr float kCanvasWidth = 1080, kCanvasHeight = 1920;

  explicit Viewport(const Camera& camera) : camera_(camera) {}
  void SetSize(int width, int height);
  int Width() const { return w_; }
  int Height() const { return h_; }

  float ViewHeight() const { return camera_.orthographicSize * 2; }
  float ViewWidth() const;
  Vec3 ScreenToWorld(Vec3 screen) const;
  Vec3 WorldToScreen(Vec3 world) const;
  float CanvasScale() const;
  Vec3 CanvasToScreen(Vec3 canvas) const;
  Vec3 ScreenToCanvas(Vec3 screen) const;

 private:
  const Camera& camera_;
  int w_ = 540, h_ = 960;
};
