// What lies under a point: interface elements on the canvas, colliders in the world, and the
// button that owns an element.
#pragma once
#include <vector>

#include "platform/Vec3.h"

class SceneObject;

class HitTests {
 public:
  // The topmost shown element under a canvas point that takes input (a button, a raycast
  // target or a scroll view); content outside its scroll view's viewport cannot be hit.
  static SceneObject* UiHit(SceneObject* canvasRoot, Vec3 canvas);
  // The topmost active collider under a world point (by sprite order, later wins ties).
  static SceneObject* WorldHit(SceneObject* worldRoot, Vec3 world);
  static std::vector<SceneObject*> OverlapCircleAll(SceneObject* worldRoot, Vec3 center, float radius);
  // The overlapping collider nearest to the centre.
  static SceneObject* OverlapCircle(SceneObject* worldRoot, Vec3 center, float radius);

  // Whether a canvas point lies in the element's rectangle (its scale applied).
  static bool RectContains(const SceneObject* obj, Vec3 canvas);
  // The element itself or the nearest interface ancestor that carries a button, or null.
  static SceneObject* OwningButton(SceneObject* hit);
  // Shown, live, interactable and a button.
  static bool IsButtonUsable(const SceneObject* button);
};
