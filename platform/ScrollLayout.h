// Scroll-view maths: where the content sits for a normalised position, and moving that position.
#pragma once

class SceneObject;

class ScrollLayout {
 public:
  // The content's (child 0) local y for a position: 1 shows the top of the content, 0 its bottom.
  static float ContentY(float viewHeight, float contentHeight, float position);
  // The position that puts a point `depth` below the top of the content in the middle of the
  // view, clamped to [0, 1]; 1 when the content fits in the view.
  static float PositionCentring(float viewHeight, float contentHeight, float depth);
  // Places the content of every scroll view under `root` from its position.
  static void PlaceContents(SceneObject* root);
  // The same for one object alone, when it is a scroll view.
  static void PlaceContent(SceneObject* obj);
  // The scroll view that `obj` lies in (itself included), or null.
  static SceneObject* Enclosing(SceneObject* obj);
  // Moves a scroll view's position so its content follows `canvasDelta` pixels (up positive).
  static void ScrollBy(SceneObject* view, float canvasDelta);
};
