// The simple 2D bodies of the world: gravity and forces, no collisions.
#pragma once
#include "platform/Vec3.h"

class SceneObject;

class RigidBodies {
 public:
  static constexpr float kGravity = -9.81f;
  static constexpr float kPhysicsStep = 0.02f;

  // Gives the object a body if it has none; the force acts over one physics step.
  static void AddForce(SceneObject* obj, Vec3 force);
  // Moves every live, active body under `root` by its velocity after gravity.
  static void Step(SceneObject* root, float dt);
  // The same for one object alone (the engine's frame steps every part of an object in one walk).
  static void StepOne(SceneObject* obj, float dt);
};
