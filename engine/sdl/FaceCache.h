// Cacheable faces drawn once into a texture, then only copied: the soft edges and shadows are
// most of the drawing work of a frame, above all for the software renderer, which fills
// triangles pixel by pixel.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <SDL_rect.h>

#include "engine/sdl/BoundedCache.h"
#include "engine/sdl/FacePicture.h"
#include "engine/sdl/Shapes.h"

class FaceCache {
 public:
  // Draws the face's shapes into whatever the batch given to Draw is at the time of the call;
  // false when the face cannot be kept as shapes alone (it drew a text), so it is never cached.
  using DrawShapes = FacePicture::DrawShapes;

  // The most pictures made in one draw: a screen full of new faces comes up over a few frames
  // (the rest drawn from their shapes meanwhile) instead of in one long frame.
  static constexpr int kMakesPerDraw = 3;
  // Textures kept at most, in bytes of pixels.
  static constexpr size_t kByteBudget = 6u << 20;

  explicit FaceCache(SDL_Renderer* renderer);

  // True when the face was copied from the cache (the batch is flushed first); false means the
  // caller draws the face itself. A face seen at one size in two draws in a row is made at
  // that size and copied pixel for pixel; a face whose size keeps changing (a scaling tween)
  // is copied scaled from a picture of the same face at another size, the largest seen, so a
  // tween played again makes nothing new. Turned faces are copied turned, see-through ones
  // with the texture's alpha: the picture is always made opaque and upright.
  // `again` says the same face was already drawn in this draw (a draw painting several parts of
  // the screen draws a face once for each part it touches): it is no new sighting.
  bool Draw(sdlgfx::ShapeBatch& batch, const std::string& name, const PaintBox& box, sdlgfx::Rgba tint,
            uint64_t draw, const DrawShapes& drawShapes, bool again = false);
  // For many small faces of many sizes (particles): one picture per look, made at once and
  // copied scaled, never one per size.
  bool DrawAnySize(sdlgfx::ShapeBatch& batch, const std::string& name, const PaintBox& box, sdlgfx::Rgba tint,
                   uint64_t draw, const DrawShapes& drawShapes);
  // Where Draw would paint the face, on the screen, when it is kept at its exact size (it is
  // then always copied from that picture); false when it is not (a guess must do). `look`, when
  // given, gets a hash of the pixels the copy paints when it lands on whole pixels (upright, or
  // from a turned copy kept for its angle), else 0: faces that differ by less than the
  // picture's key and a whole pixel's place are copied alike.
  bool Extent(const std::string& name, const PaintBox& box, sdlgfx::Rgba tint, SDL_Rect& out,
              uint64_t* look = nullptr) const;
  // Where Draw, copying the face from its picture at its exact size, paints opaque pixels over
  // everything under them (see FacePicture::Covers); false when it does not, or it is not kept.
  bool Covers(const std::string& name, const PaintBox& box, sdlgfx::Rgba tint, SDL_Rect& out) const;
  // Makes the picture Draw would copy the face from at that size, ahead of its first sighting,
  // when `mayMake` says this draw may still make one.
  Prepared Prepare(sdlgfx::ShapeBatch& batch, const std::string& name, const PaintBox& box, sdlgfx::Rgba tint,
                   uint64_t draw, const DrawShapes& drawShapes, bool mayMake);
  // Once a draw, before anything is drawn.
  void Sweep(uint64_t draw);
  // How many faces have been drawn into a texture.
  uint64_t Renders() const { return renders_; }
  size_t Bytes() const { return shared_->bytes; }
  // How many copies were made from a picture's turned copy rather than turned afresh.
  uint64_t TurnedCopies() const { return shared_->turnedCopies; }

 private:
  using PicturePtr = std::shared_ptr<FacePicture>;
  struct Entry {
    PicturePtr picture;
    uint64_t lastSeen = 0;  // the draw of the last sighting
    int sightings = 0;      // in consecutive draws
    bool failed = false;
  };
  struct Release {
    void operator()(Entry& e) const { e.picture.reset(); }
  };
  // The cache keys of a face (by everything but its size, and exactly) and its size in whole
  // pixels; false when the face is never cached (too small or too large).
  static bool Keys(const std::string& name, const PaintBox& f, sdlgfx::Rgba tint, bool anySize, std::string& family,
                   std::string& exact, int& qw, int& qh);
  PicturePtr Make(sdlgfx::ShapeBatch& batch, const PaintBox& box, sdlgfx::Rgba tint, const DrawShapes& drawShapes);
  // Makes the face's picture at its exact size into `e`, and offers it to its family `fam`.
  void MakeExact(sdlgfx::ShapeBatch& batch, Entry& e, Entry& fam, const PaintBox& f, int qw, int qh, sdlgfx::Rgba tint,
                 const DrawShapes& drawShapes);
  // A picture keeps this many turned copies of itself (several faces of one picture, each at
  // its own angle: the arrows around the empty cell).
  static constexpr size_t kTurnsKept = 8;
  bool DrawFace(sdlgfx::ShapeBatch& batch, const std::string& name, const PaintBox& box, sdlgfx::Rgba tint,
                uint64_t draw, const DrawShapes& drawShapes, bool anySize, bool again);

  // Shared with every picture, which counts its bytes there as it comes and goes: held apart so
  // that it outlives the pictures the caches below let go of as they are destroyed.
  std::unique_ptr<FacePicture::Shared> shared_;
  // By exact size, and by everything but the size (the family a scaled copy is taken from).
  BoundedCache<Entry, Release> faces_{512, 3600, 120};
  BoundedCache<Entry, Release> families_{256, 3600, 120};
  uint64_t renders_ = 0;
  int madeThisDraw_ = 0;
};
