// Particles drawn through the registered looks of their kinds.
#include "engine/sdl/ParticleDrawer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Drawings.h"

namespace {
// A particle's life in this many stages, each with its own picture: the looks change with it
// (smoke swells, everything fades), too slowly for a step to show.
constexpr int kLifeStages = 16;
}  // namespace

void DrawParticles(Painter& painter, sdlgfx::ShapeBatch& batch, const ParticleEmitter& emitter,
                   const ParticleView& view, FaceCache* cache, uint64_t draw) {
  constexpr float kPi = 3.14159265358979f;
  const ParticleLook* look = Drawings::FindParticle(emitter.kind);
  // Round drops that shrink and fade, for kinds with no look of their own.
  auto drop = [&](const PaintBox& f, sdlgfx::Rgba col, float t) {
    float rad = f.w * 0.5f * (1 - 0.5f * t);
    batch.Fill(Outlines::Ellipse({f.cx, f.cy}, rad, rad, sdlgfx::Segments(rad)), col.Alpha(1 - t));
  };
  const std::string prefix = "particle:" + emitter.kind + (look ? "#" : "#drop#");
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
    if (cache) {
      int stage = static_cast<int>(std::lround(t * (kLifeStages - 1)));
      float ts = static_cast<float>(stage) / (kLifeStages - 1);
      if (cache->DrawAnySize(batch, prefix + std::to_string(stage), f, col, draw,
                             [&](const PaintBox& box, sdlgfx::Rgba solid) {
                               if (look) look->draw(painter, box, solid, ts);
                               else drop(box, solid, ts);
                               return true;
                             }))
        continue;
    }
    if (look) look->draw(painter, f, col, t);
    else drop(f, col, t);
  }
}
