// Draws one emitter's particles: in the look registered for their kind, or as round drops.
#pragma once
#include <functional>

#include "engine/sdl/FaceCache.h"
#include "engine/sdl/Shapes.h"
#include "platform/Components.h"

struct ParticleView {
  std::function<Vec3(const Vec3& local)> toScreen;  // a particle's position to screen pixels
  float sizePx = 1;    // screen pixels per unit of particle size
  float unit = 1;      // screen pixels per design unit
  float rotation = 0;  // the emitter's rotation, degrees
  bool disabled = false;
};

// With a cache, each look is copied from a few small pictures (one per stage of a particle's
// life, per colour) instead of being drawn from its shapes.
void DrawParticles(Painter& painter, sdlgfx::ShapeBatch& batch, const ParticleEmitter& emitter,
                   const ParticleView& view, FaceCache* cache = nullptr, uint64_t draw = 0);
