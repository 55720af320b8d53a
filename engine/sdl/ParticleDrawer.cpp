// Particles drawn through the registered looks of their kinds.
#include "engine/sdl/ParticleDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/Drawings.h"

void DrawParticles(Painter& painter, sdlgfx::ShapeBatch& batch, const ParticleEmitter& emitter,
                   const ParticleView& view) {
  constexpr float kPi = 3.14159265358979f;
  const ParticleLook* look = Drawings::FindParticle(emitter.kind);
  for (const Particle& p : emitter.particles) {
    float t = p.maxLife > 0 ? std::clamp(p.life / p.maxLife, 0.0f, 1.0f) : 1;
    Vec3 s = view.toScreen(p.position);
    sdlgfx::Rgba col = sdlgfx::Rgba::From(p.color);
    if (view.disabled) col = sdlgfx::Grey(col);
    float size = p.size * view.sizePx;
    PaintBox f;
    float rot = (view.rotation + p.rotation) * kPi / 180;
    f.cx = s.x;
    f.cy = s.y;
    f.c = std::cos(rot);
    f.s = std::sin(rot);
    f.w = f.h = size;
    f.unit = view.unit;
    if (look) {
      look->draw(painter, f, col, t);
    } else {  // round drops that shrink and fade
      float rad = size * 0.5f * (1 - 0.5f * t);
      batch.Fill(Outlines::Ellipse({s.x, s.y}, rad, rad, sdlgfx::Segments(rad)), col.Alpha(1 - t));
    }
  }
}
