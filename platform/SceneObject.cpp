// Scene tree nodes: activation, parenting and transforms.
#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "platform/Behaviour.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"

namespace {
// Ids start at 1 and keep rising for the life of the process, across all engines.
uint64_t g_nextObjectId = 1;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}  // namespace

// Adds delta to the owner and to each ancestor up to the root. It follows the parent_ links as
// they are now, so a subtree must be subtracted before its link changes and added after.
void scene_parts::Count(SceneObject* owner, int delta) {
  if (delta == 0) return;
  for (SceneObject* o = owner; o; o = o->parent_) o->partsBelow_ += delta;
}

ObjRef::ObjRef(SceneObject* obj) {
  if (obj) ref_ = obj->weak_from_this();
}

// The temporary shared pointer is released on return, so the result owns nothing. Keep the ObjRef,
// not the raw pointer, across frames.
SceneObject* ObjRef::Get() const {
  auto p = ref_.lock();
  return p.get();
}

SceneObject::SceneObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine), id_(g_nextObjectId++) {}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // The effective state is taken before the flag changes, so the two can be compared afterwards.
  bool was = ActiveInHierarchy();
  activeSelf_ = active;
  NotifyActiveChanged(was);
}

void SceneObject::NotifyActiveChanged(bool wasActive) {
  bool now = ActiveInHierarchy();
  // Switching a child on under an inactive parent changes only its own flag: it was inactive and
  // still is, so no hook runs.
  if (now == wasActive) return;
  engine_->ActiveChanged(this, now);
}

SceneObject* SceneObject::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

SceneObject* SceneObject::FindChild(const std::string& childName) const {
  for (auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

// Returns 0 for a root as well as for a first child.
int SceneObject::SiblingIndex() const {
  if (!parent_) return 0;
  for (int i = 0; i < parent_->ChildCount(); ++i)
    if (parent_->children_[static_cast<size_t>(i)].get() == this) return i;
  return 0;
}

void SceneObject::SetAsLastSibling() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [this](const std::shared_ptr<SceneObject>& c) { return c.get() == this; });
  // Rotating by one keeps the order of the others: moving B in A, B, C, D gives A, C, D, B.
  if (it != sib.end()) std::rotate(it, it + 1, sib.end());
}

SceneObject* SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

bool SceneObject::IsUi() const {
  const SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o == engine_->Canvas();
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorld) {
  // No parent means the top of the object's own tree: detached, nothing would own it.
  if (!newParent) newParent = IsUi() ? engine_->Canvas() : engine_->WorldRoot();
  if (newParent == parent_ || newParent == this) return;
  // Climbs from the new parent to its root. Meeting this object on the way means the move would
  // close a loop, and every upward walk in this class would then never end.
  for (const SceneObject* a = newParent; a; a = a->parent_)
    if (a == this) {
      DebugLog::Log("SetParent: " + newParent->name + " is inside " + name + "; not re-parented");
      return;
    }
  // World values and the active state depend on the ancestors, so they must be read before the
  // links change.
  Vec3 worldPos = Position();
  float worldRot = Rotation();
  Vec3 worldScale = LossyScale();
  bool was = ActiveInHierarchy();
  // Holds the object alive while it is in no child list; the erase below may drop the last other
  // owner.
  std::shared_ptr<SceneObject> self = shared_from_this();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
    scene_parts::Count(parent_, -partsBelow_);
  }
  parent_ = newParent;
  if (parent_) {
    parent_->children_.push_back(self);
    scene_parts::Count(parent_, partsBelow_);
  }
  // Local values are worked out again from the new parent. World rotation 90 under a parent at 30
  // becomes 60 locally, and world scale 2 under a parent scale of 4 becomes 0.5. Where the
  // parent's scale is zero, the world scale is kept, avoiding a division by zero. Without
  // keepWorld the local values stay, and the object moves with its new parent.
  if (keepWorld) {
    SetPosition(worldPos);
    localRotation = worldRot - (parent_ ? parent_->Rotation() : 0.0f);
    Vec3 ps = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
    localScale = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                  ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
  }
  NotifyActiveChanged(was);
}

float SceneObject::WorldRotationRad() const { return Rotation() * kDegToRad; }

// Angles are summed without wrapping, so 350 under a parent at 20 reads as 370.
float SceneObject::Rotation() const {
  float r = localRotation;
  for (const SceneObject* p = parent_; p; p = p->parent_) r += p->localRotation;
  return r;
}

// Multiplies the scales axis by axis; rotations along the way are not taken into account.
Vec3 SceneObject::LossyScale() const {
  Vec3 s = localScale;
  for (const SceneObject* p = parent_; p; p = p->parent_) s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
  return s;
}

// With scale 2, rotation 90 and position (5, 0), the local point (1, 0) becomes (2, 0), then (0,
// 2), then (5, 2).
Vec3 SceneObject::TransformPoint(const Vec3& local) const {
  // Scale, rotate, translate, then the same for each ancestor.
  Vec3 p{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
  if (localRotation != 0) {
    float a = localRotation * kDegToRad, c = std::cos(a), s = std::sin(a);
    p = {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
  }
  p += localPosition;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse: the outermost ancestor first, then translation, rotation and
// scale. The point (5, 2) from the example there goes back through (0, 2) and (2, 0) to (1, 0). An
// axis with zero scale is left undivided.
Vec3 SceneObject::InverseTransformPoint(const Vec3& world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p -= localPosition;
  if (localRotation != 0) {
    float a = -localRotation * kDegToRad, c = std::cos(a), s = std::sin(a);
    p = {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
  }
  return {localScale.x != 0 ? p.x / localScale.x : p.x, localScale.y != 0 ? p.y / localScale.y : p.y,
          localScale.z != 0 ? p.z / localScale.z : p.z};
}

// typeid on a reference gives the dynamic class, so an object of a derived class does not match
// its base.
bool SceneObject::HasType(const Behaviour& b, const std::type_info& type) { return typeid(b) == type; }

Vec3 SceneObject::Position() const {
  // Objects at the top of the tree have their local position as world position exactly;
  // tiles live there, and their home test compares positions exactly.
  if (!parent_ || (!parent_->parent_ && parent_->localPosition == Vec3{} && parent_->localRotation == 0 &&
                   parent_->localScale == Vec3{1, 1, 1}))
    return localPosition;
  return parent_->TransformPoint(localPosition);
}

// Uses the same shortcut test as Position, so at the top of the tree a stored position reads back
// bit for bit. The two conditions must change together.
void SceneObject::SetPosition(const Vec3& world) {
  if (!parent_ || (!parent_->parent_ && parent_->localPosition == Vec3{} && parent_->localRotation == 0 &&
                   parent_->localScale == Vec3{1, 1, 1})) {
    localPosition = world;
  } else {
    localPosition = parent_->InverseTransformPoint(world);
  }
}

void SceneObject::Attach(std::unique_ptr<Behaviour> b) {
  // The owner is set before registration, because the lifecycle reads object_ and treats a
  // behaviour without an object as gone.
  b->object_ = this;
  Behaviour* raw = b.get();
  behaviours_.push_back(std::move(b));
  engine_->RegisterBehaviour(raw);
}
