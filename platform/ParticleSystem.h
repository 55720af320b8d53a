// Particle bursts: emission from an emitter's settings and the simple motion of live particles.
#pragma once

class SceneObject;

class ParticleSystem {
 public:
  // Adds `count` particles to the emitter (nothing when it has no emitter).
  static void Emit(SceneObject* emitter, int count);
  // The burst of an emitter that asks for one whenever it becomes active.
  static void EmitOnEnable(SceneObject* obj);
  // Moves and ages every particle under `root`; spent ones go.
  static void Step(SceneObject* root, float dt);
  // The same for one object alone (the engine's frame steps every part of an object in one walk).
  static void StepOne(SceneObject* obj, float dt);
};
