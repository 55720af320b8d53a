// How the game's particle kinds look: puffs of smoke, tumbling confetti, stone shards, portal
// sparks, fading stars.
#include "platform/Drawings.h"
#include "scene/art/ArtKit.h"
#include "scene/art/GameArt.h"

using namespace ArtKit;

namespace GameArt {

void RegisterParticles() {
  // Smoke swells as it fades.
  Drawings::RegisterParticle("smoke", {[](Painter& p, const PaintBox& f, Rgba col, float t) {
    float rad = f.w * (0.6f + 0.8f * t);
    p.Polygon(Outlines::Ellipse({f.cx, f.cy}, rad, rad, Segments(rad)), col.Alpha(0.55f * (1 - t)), rad, -rad * 0.3f);
  }});
  // Confetti holds its colour until the last fifth of its life.
  Drawings::RegisterParticle("confetti", {[](Painter& p, const PaintBox& f, Rgba col, float t) {
    PaintBox strip = f;
    strip.h = f.w * 0.55f;
    p.Polygon(strip.Map(Rect(-0.5f, -0.5f, 0.5f, 0.5f)), col.Alpha(t > 0.8f ? (1 - t) * 5 : 1));
  }});
  // Shards of a broken stone: jagged, tumbling, fading late.
  Drawings::RegisterParticle("shards", {[](Painter& p, const PaintBox& f, Rgba col, float t) {
    p.Polygon(f.Map({{-0.5f, -0.3f}, {0.1f, -0.5f}, {0.5f, 0.1f}, {-0.1f, 0.5f}}), col.Alpha(t > 0.7f ? (1 - t) / 0.3f : 1));
  }});
  // Portal sparks: diamonds that shrink as they fade.
  Drawings::RegisterParticle("swirl", {[](Painter& p, const PaintBox& f, Rgba col, float t) {
    float k = 0.5f * (1 - 0.6f * t);
    p.Polygon(f.Map({{0, -k}, {k * 0.5f, 0}, {0, k}, {-k * 0.5f, 0}}), col.Alpha(1 - t));
  }});
  Drawings::RegisterParticle("stars", {[](Painter& p, const PaintBox& f, Rgba col, float t) {
    p.Polygon(f.Map(StarUnit(0.5f, 0.22f)), col.Alpha(1 - t * t));
  }});
}

}  // namespace GameArt
