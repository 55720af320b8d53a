// A face drawn once into a texture (opaque, upright, at one size) and copied from it: pixel for
// pixel, scaled, turned, or from a turned copy of it kept for an angle it is shown at.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <SDL_rect.h>

#include "engine/sdl/Shapes.h"

struct SDL_Texture;

class FacePicture {
 public:
  // Draws the face's shapes into whatever batch the caller has at the time of the call; false
  // when the face cannot be kept as shapes alone (it drew a text).
  using DrawShapes = std::function<bool(const PaintBox&, sdlgfx::Rgba tint)>;
  // What the pictures of one cache share: the renderer they copy with (only the software
  // renderer turns copies slowly), the draw now, the bytes of all their pixels, turned copies
  // included, and how many copies came from a kept turned copy.
  struct Shared {
    SDL_Renderer* renderer = nullptr;
    bool software = false;
    uint64_t draw = 0;
    size_t bytes = 0;
    uint64_t turnedCopies = 0;
  };

  // The face drawn by drawShapes at box's size (centred, upright) in `tint`, or nullptr when it
  // draws nothing, drew a text, is too large or no texture can be made. `batch` is the
  // caller's, restored after.
  static std::unique_ptr<FacePicture> Make(Shared& shared, sdlgfx::ShapeBatch& batch, PaintBox box, sdlgfx::Rgba tint,
                                           const DrawShapes& drawShapes);
  ~FacePicture();
  FacePicture(const FacePicture&) = delete;
  FacePicture& operator=(const FacePicture&) = delete;

  // Copies the picture as face `f`, `scale` times the size it was made at, with the tint's alpha.
  // A turned copy is kept for each of the last `turnsKept` angles asked for twice.
  void Copy(const PaintBox& f, float scale, sdlgfx::Rgba tint, size_t turnsKept);
  // Where a copy at the picture's own size paints the face (a pixel to spare on each side), and
  // whether that copy lands on whole pixels (upright, or from a turned copy kept for its angle):
  // faces alike there paint alike. False when it cannot be told.
  bool Lands(const PaintBox& f, sdlgfx::Rgba tint, SDL_Rect& out, bool& whole) const;
  // Where a copy at the picture's own size, upright and with no alpha of its own, covers the
  // screen with opaque pixels: a rectangle inside the face that hides whatever lies under it.
  // False when such a copy hides nothing (turned, see-through, no opaque middle).
  bool Covers(const PaintBox& f, sdlgfx::Rgba tint, SDL_Rect& out) const;
  // The width of the box it was made for.
  float BoxWidth() const { return boxW_; }
  // No picture, nor turned copy, is made wider or higher than this many pixels.
  static constexpr int kMaxSide = 1024;
  // The alpha a copy in that tint is made with.
  static uint8_t Alpha(sdlgfx::Rgba tint);

 private:
  FacePicture() = default;
  // A turned copy of the picture. A turned face mostly keeps its angle and size while it moves,
  // and a few faces of one picture each keep their own angle: one is turned into a texture the
  // second time it is asked for, so a face that turns on every frame makes none.
  struct Turned {
    int w = 0, h = 0;  // the copy's size before turning
    double deg = 0;
    uint8_t alpha = 255;  // put into the turned texture's own alpha (255: the copy's is applied)
    SDL_Texture* texture = nullptr;
    bool counted = false;  // in the shared byte count
    int tw = 0, th = 0;    // the turned texture
    int px = 0, py = 0;    // the turning centre in it
    // The part of it that is not see-through: the corners a turn leaves empty are neither
    // copied nor counted as painted (the face's repainted rectangle shrinks to its shape).
    SDL_Rect used{0, 0, 0, 0};
    uint64_t lastUse = 0;
  };
  // The kept turned texture for a copy at the picture's own size at that angle and alpha.
  const Turned* Kept(double deg, uint8_t alpha) const;
  bool CopyTurned(const PaintBox& f, float scale, uint8_t alpha, size_t turnsKept);
  // Turns the picture, at the copy's size and with the alpha the copy keeps, into a texture of
  // its own; false when it cannot be made.
  bool Turn(Turned& t, float scale);
  void Forget(Turned& t);

  Shared* shared_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int w_ = 0, h_ = 0;
  int ox_ = 0, oy_ = 0;        // the face's centre in the texture
  SDL_Rect opaque_{0, 0, 0, 0};  // a rectangle of wholly opaque pixels around the centre
  float boxW_ = 0, boxH_ = 0;  // the box it was made for
  std::vector<Turned> turns_;
};
