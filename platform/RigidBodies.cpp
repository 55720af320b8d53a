// Rigid bodies: velocity from gravity and forces, integrated once a frame.
#include "platform/RigidBodies.h"

#include "platform/SceneObject.h"
#include "platform/SceneWalk.h"

void RigidBodies::AddForce(SceneObject* obj, Vec3 force) {
  if (!obj) return;
  if (!obj->body) obj->body = RigidBody2D{};
  // A mass of zero or less counts as 1, which keeps the division below defined. Force 10 on mass 2
  // adds 10 * 0.02 / 2 = 0.1 to the velocity.
  float m = obj->body->mass > 0 ? obj->body->mass : 1.0f;
  obj->body->velocity += force * (kPhysicsStep / m);
}

void RigidBodies::Step(SceneObject* root, float dt) {
  WalkParts(root, [&](SceneObject* o) { StepOne(o, dt); });
}

void RigidBodies::StepOne(SceneObject* o, float dt) {
  if (!o->body || o->IsDestroyed() || !o->ActiveInHierarchy()) return;
  // Gravity goes in before the move, so the position already uses this frame's new velocity.
  o->body->velocity.y += kGravity * o->body->gravityScale * dt;
  o->SetPosition(o->Position() + o->body->velocity * dt);
}
