// Particles: emission and motion in the emitter's own space.
#include "platform/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/SceneObject.h"
#include "platform/SceneWalk.h"

namespace {
// Throws particles out from an emitter in random directions, then moves, turns and ages them until
// their time is up. Emit appends to the emitter's own list, and Step walks a tree so that StepOne
// can advance each object's list.
std::mt19937& EffectRandom() {
  // Visual effects draw from their own generator so that they never change the game's sequence.
  static std::mt19937 gen(12345);
  // The fixed seed and single generator make effects depend on the order of all emissions since
  // the start.
  return gen;
}
float EffectRange(float a, float b) { return std::uniform_real_distribution<float>(a, b)(EffectRandom()); }
}  // namespace

void ParticleSystem::Emit(SceneObject* emitter, int count) {
  if (!emitter || !emitter->particles) return;
  auto& pe = *emitter->particles;
  for (int i = 0; i < count; ++i) {
    Particle p;
    float a = EffectRange(0, 6.2831853f);
    float s = pe.speed * EffectRange(0.4f, 1.0f);
    p.velocity = {std::cos(a) * s, std::sin(a) * s, 0};
    p.maxLife = pe.lifetime * EffectRange(0.7f, 1.0f);
    p.size = pe.size * EffectRange(0.6f, 1.2f);
    p.spin = EffectRange(-360, 360);
    // The small subtraction keeps the index in range: 4 colours draw from 0 to 3.999, which
    // truncates to 0 through 3.
    p.color = pe.palette[static_cast<size_t>(EffectRange(0, static_cast<float>(pe.palette.size()) - 0.001f))];
    pe.particles.push_back(p);
  }
}

void ParticleSystem::EmitOnEnable(SceneObject* o) {
  if (o->particles && o->particles->emitOnEnable > 0) Emit(o, o->particles->emitOnEnable);
}

void ParticleSystem::Step(SceneObject* root, float dt) {
  WalkParts(root, [&](SceneObject* o) { StepOne(o, dt); });
}

void ParticleSystem::StepOne(SceneObject* o, float dt) {
  if (!o->particles || o->particles->particles.empty()) return;
  auto& ps = o->particles->particles;
  for (auto& p : ps) {
    p.life += dt;
    // Velocity changes before position, so a particle at rest with gravity -10 and dt 0.1 already
    // moves by -0.1.
    p.velocity.y += o->particles->gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  // Spent particles go after the loop, which leaves its iteration undisturbed and the survivors in
  // order.
  ps.erase(std::remove_if(ps.begin(), ps.end(), [](const Particle& p) { return p.life >= p.maxLife; }), ps.end());
}
