// Hit tests: one rectangle test and one walk to the owning button for every kind of input.
#include "platform/HitTests.h"

#include <cmath>
#include <functional>

#include "platform/SceneObject.h"

namespace {
// Finds what lies under a point by walking the scene tree depth first, parents before children,
// and choosing among the matches. Canvas queries test rectangles and keep the last match, so a
// child or later sibling beats what was visited before it; world queries first gather enabled
// colliders, then test circles. An inactive or destroyed object ends the walk for its whole
// subtree. A canvas hit may carry no button itself, and OwningButton then climbs to the one above
// it.
void CollectColliders(SceneObject* obj, std::vector<SceneObject*>& out) {
  if (!obj->ActiveSelf() || obj->IsDestroyed()) return;
  if (obj->collider && obj->collider->enabled) out.push_back(obj);
  for (auto& c : obj->Children()) CollectColliders(c.get(), out);
}
}  // namespace

bool HitTests::RectContains(const SceneObject* o, Vec3 c) {
  Vec3 p = o->Position();
  Vec3 s = o->LossyScale();
  // The absolute scale keeps a mirrored element's size positive: width 100 at scale -0.5 reaches
  // 25 to each side of the position. The caller must have checked that the element has a rect.
  float hw = o->rect->width * std::abs(s.x) / 2, hh = o->rect->height * std::abs(s.y) / 2;
  return c.x >= p.x - hw && c.x <= p.x + hw && c.y >= p.y - hh && c.y <= p.y + hh;
}

SceneObject* HitTests::OwningButton(SceneObject* hit) {
  SceneObject* b = hit;
  while (b && !b->button) b = b->Parent() && b->Parent()->IsUi() ? b->Parent() : nullptr;
  return b;
}

bool HitTests::IsButtonUsable(const SceneObject* b) {
  return b && !b->IsDestroyed() && b->button && b->button->interactable && b->ActiveInHierarchy();
}

SceneObject* HitTests::UiHit(SceneObject* canvasRoot, Vec3 c) {
  SceneObject* top = nullptr;
  std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
    if (!o->ActiveSelf() || o->IsDestroyed()) return;
    // A point outside the scroll view skips its whole content, even children that reach past its
    // edge.
    if (o->scroll && o->rect && !RectContains(o, c)) return;
    if (o->rect && (o->button || o->rect->raycastTarget || o->scroll) && RectContains(o, c)) top = o;
    for (auto& ch : o->Children()) visit(ch.get());
  };
  visit(canvasRoot);
  return top;
}

SceneObject* HitTests::WorldHit(SceneObject* worldRoot, Vec3 world) {
  std::vector<SceneObject*> all;
  CollectColliders(worldRoot, all);
  SceneObject* best = nullptr;
  int bestOrder = 0;
  for (SceneObject* o : all) {
    Vec3 p = o->Position();
    float r = o->collider->radius * std::abs(o->LossyScale().x);
    float dx = world.x - p.x, dy = world.y - p.y;
    if (dx * dx + dy * dy > r * r) continue;
    int order = o->sprite ? o->sprite->order : 0;
    // Testing for no hit yet, rather than starting from order 0, lets a collider with a negative
    // order win.
    if (!best || order >= bestOrder) {
      best = o;
      bestOrder = order;
    }
  }
  return best;
}

std::vector<SceneObject*> HitTests::OverlapCircleAll(SceneObject* worldRoot, Vec3 center, float radius) {
  std::vector<SceneObject*> all, out;
  CollectColliders(worldRoot, all);
  for (SceneObject* o : all) {
    Vec3 p = o->Position();
    // Circles overlap up to the sum of their radii: collider radius 0.5 at scale 2 and a query
    // radius of 1 reach 2.
    float r = o->collider->radius * std::abs(o->LossyScale().x) + radius;
    float dx = center.x - p.x, dy = center.y - p.y;
    if (dx * dx + dy * dy <= r * r) out.push_back(o);
  }
  return out;
}

SceneObject* HitTests::OverlapCircle(SceneObject* worldRoot, Vec3 center, float radius) {
  SceneObject* best = nullptr;
  float bestD = 0;
  for (SceneObject* o : OverlapCircleAll(worldRoot, center, radius)) {
    // Taking the object's own z leaves depth out of the distance.
    float d = Vec3::Distance(o->Position(), Vec3{center.x, center.y, o->Position().z});
    if (!best || d < bestD) {
      best = o;
      bestD = d;
    }
  }
  return best;
}
