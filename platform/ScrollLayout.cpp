// Scroll views: one place for the position-to-offset maths that layout, drags and the wheel share.
#include "platform/ScrollLayout.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/SceneWalk.h"

// Turns a scroll position into the content's local y and back from a depth to a position, treating
// both boxes as centred on their origins. A view of 100 with content of 300 gives y = -100 at
// position 1 and 100 at position 0. ScrollBy changes only the stored position; the content moves
// when PlaceContent next runs.
float ScrollLayout::ContentY(float view, float contentHeight, float position) {
  float h = std::max(contentHeight, view);
  float pos = std::clamp(position, 0.0f, 1.0f);
  return view / 2 - h / 2 + (1 - pos) * (h - view);
}

float ScrollLayout::PositionCentring(float view, float h, float depth) {
  // With a view of 100 and content of 300, depth 150 gives 1 - 100 / 200 = 0.5.
  float pos = h > view ? 1 - (depth - view / 2) / (h - view) : 1;
  return std::clamp(pos, 0.0f, 1.0f);
}

void ScrollLayout::PlaceContents(SceneObject* root) {
  WalkParts(root, [&](SceneObject* o) { PlaceContent(o); });
}

void ScrollLayout::PlaceContent(SceneObject* o) {
  if (!o->scroll || !o->rect || o->ChildCount() == 0) return;
  float y = ContentY(o->rect->height, o->scroll->contentHeight, o->scroll->verticalNormalizedPosition);
  SceneObject* content = o->Child(0);
  if (content->localPosition.y != y) content->localPosition.y = y;
}

SceneObject* ScrollLayout::Enclosing(SceneObject* o) {
  for (; o; o = o->Parent())
    if (o->scroll) return o;
  return nullptr;
}

void ScrollLayout::ScrollBy(SceneObject* sv, float canvasDelta) {
  if (!sv || !sv->scroll || !sv->rect) return;
  // The floor of 1 avoids dividing by zero when the content just fits.
  float range = std::max(1.0f, sv->scroll->contentHeight - sv->rect->height);
  sv->scroll->verticalNormalizedPosition =
      std::clamp(sv->scroll->verticalNormalizedPosition + canvasDelta / range, 0.0f, 1.0f);
}
