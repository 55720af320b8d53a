// Faces registered as cacheable, drawn once per size and colour into a texture and then only copied: their
// soft edges and shadows are most of the drawing work of a frame, above all for the software
// renderer, which fills triangles pixel by pixel.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/sdl/BoundedCache.h"
#include "engine/sdl/Shapes.h"

class FaceCache {
 public:
  // Draws the face's shapes into whatever the batch given to Draw is at the time of the call;
  // false when the face cannot be kept as shapes alone (it drew a text), so it is never cached.
  using DrawShapes = std::function<bool(const PaintBox&)>;

  explicit FaceCache(SDL_Renderer* renderer) : r_(renderer) {}

  // True when the face was copied from the cache (the batch is flushed first). Only unrotated
  // faces of a size seen at least twice are cached: a size seen once is most likely a frame
  // of a scaling tween. False means the caller draws the face itself.
  bool Draw(sdlgfx::ShapeBatch& batch, const std::string& name, const PaintBox& box, sdlgfx::Rgba tint,
            uint64_t draw, const DrawShapes& drawShapes);
  // Once a draw, before anything is drawn.
  void Sweep(uint64_t draw) { faces_.Sweep(draw); }
  // How many faces have been drawn into a texture.
  uint64_t Renders() const { return renders_; }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int ox = 0, oy = 0;  // the face's centre in the texture
    int sightings = 0;
    bool failed = false;
  };
  struct Release {
    void operator()(Entry& e) const;
  };
  bool Make(sdlgfx::ShapeBatch& batch, PaintBox box, const DrawShapes& drawShapes, Entry& entry);

  SDL_Renderer* r_;
  BoundedCache<Entry, Release> faces_{256, 240, 120};
  uint64_t renders_ = 0;
};
