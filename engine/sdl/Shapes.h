// Vector shapes batched into SDL_RenderGeometry calls: soft-edged fills, strokes, rings.
#pragma once
#include <SDL.h>

#include <vector>

#include "platform/Painter.h"

namespace sdlgfx {

// The shapes are the window backend's side of the drawing primitives.
using P = PaintPoint;
using Rgba = ::Rgba;

SDL_Color ToSdl(const Rgba& c);

// How a disabled control's colours look: mostly grey, lighter and half see-through.
Rgba Grey(const Rgba& c);
// Enough outline points for a round edge of this radius in pixels to look round.
int Segments(float radiusPx);

// Collects triangles and sends them in one call; flush before drawing anything else
// (textures, clip changes), or the order on screen is lost.
class ShapeBatch {
 public:
  explicit ShapeBatch(SDL_Renderer* r) : r_(r) {}

  // Fills a polygon that is star-shaped around the mean of its points (every face here is).
  // The edge fades to transparent over `feather` pixels centred on the outline moved
  // outwards by `grow` pixels; feather 1 gives an anti-aliased edge, larger gives a glow
  // or a soft shadow. `rim`, when given, colours each outline point (bevels, gradients).
  void Fill(const std::vector<P>& pts, Rgba centre, float feather = 1.0f, float grow = 0.0f,
            const std::vector<Rgba>* rim = nullptr);
  // A thick polyline with soft sides; closed joins the last point to the first.
  void Stroke(const std::vector<P>& pts, float width, Rgba color, bool closed = false);

  void Flush();
  bool Empty() const { return idx_.empty(); }
  // For drawing a shape once into a texture: the collected points, moved as a whole, drawn
  // into another renderer (as often as needed; nothing is cleared).
  const std::vector<SDL_Vertex>& Vertices() const { return verts_; }
  void Offset(float dx, float dy);
  void DrawTo(SDL_Renderer* r) const;
  int Calls() const { return calls_; }

 private:
  int Add(P p, const Rgba& c);
  void Quad(int a, int b, int c, int d);
  // The inside of a fill: wedges from the centre vertex c to the ring of n inner points, every
  // other vertex from `first` on.
  void Inside(int c, int first, size_t n);
  // A wedge whose box holds fewer pixels than this is left whole; the most pieces a spoke is cut into.
  static constexpr float kWedgeBoxPixels = 4096;
  static constexpr int kMaxWedgePieces = 24;
  SDL_Renderer* r_;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> idx_;
  int calls_ = 0;
};

// Whether `renderer` is SDL's software renderer, which draws into the window's own pixels.
inline bool IsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// The renderer's target and its clip rectangle, which SDL forgets when another texture is made
// the target: a picture made while the scene draws into a texture puts both back afterwards.
struct DrawTarget {
  SDL_Texture* texture = nullptr;
  bool clipped = false;
  SDL_Rect clip{0, 0, 0, 0};
};

inline DrawTarget CurrentTarget(SDL_Renderer* renderer) {
  DrawTarget t;
  t.texture = SDL_GetRenderTarget(renderer);
  t.clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
  SDL_RenderGetClipRect(renderer, &t.clip);
  return t;
}

// (Back to the window, SDL restores the window's clip rectangle itself.)
inline void RestoreTarget(SDL_Renderer* renderer, const DrawTarget& t) {
  SDL_SetRenderTarget(renderer, t.texture);
  if (t.texture) SDL_RenderSetClipRect(renderer, t.clipped ? &t.clip : nullptr);
}

}  // namespace sdlgfx
