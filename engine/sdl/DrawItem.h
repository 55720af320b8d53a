// One thing a frame paints (a face, a text or an emitter's particles), as the frame's display list holds it.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/Painter.h"
#include "platform/Vec3.h"

#include <SDL_rect.h>

struct Drawing;
struct TextElement;
class SceneObject;

struct DrawItem {
  enum class Kind : uint8_t { Face, Text, Particles };
  Kind kind = Kind::Face;
  bool ui = false;         // on the interface canvas; otherwise in the world, through the camera
  bool disabled = false;   // on a button that cannot be pressed (texts and particles; a face has box.disabled)
  // A face too faint or too small to leave a pixel: it keeps its place in the list (the back
  // layer is counted over the world's items as the scene holds them) but is neither painted
  // nor noted, so an invisible cover over the whole screen coming or going repaints nothing.
  bool invisible = false;
  // A face whose flat part covers the screen (a backdrop, a dimmer): painted as one fill, and
  // the same wherever it is.
  bool flat = false;
  bool clipped = false;    // inside a scroll view: painted only within `clip`
  // Follows the thing from frame to frame (its object's id and what of it this is).
  uint64_t key = 0;
  // Of everything its pixels depend on: equal hashes paint the same.
  uint64_t hash = 0;
  // Everything it paints on the screen. A repainting draw fills it in for faces and texts from
  // what was noted of them (possibly in an earlier frame, while they looked the same); an
  // emitter's is worked out with the list. Unused by a draw of the whole screen.
  SDL_Rect bounds{0, 0, 0, 0};
  SDL_Rect clip{0, 0, 0, 0};

  const SceneObject* object = nullptr;
  // A face: the picture (nullptr for a name nothing registered), its name, where it goes and its
  // colour as the scene gives it (the pressed and disabled looks are the painter's).
  const Drawing* drawing = nullptr;
  const std::string* name = nullptr;
  // A face's box; a text's centre (cx, cy) and the box it is aligned and shrunk in (w, h, 0 for none).
  PaintBox box;
  Rgba tint;
  // A text: what it says and its height in pixels.
  const TextElement* text = nullptr;
  float px = 0;
  // Particles: the canvas offset of a pressed button they sit on, and their notes in the list.
  Vec3 offset{};
  uint32_t firstNote = 0, notes = 0;
};

// The whole pixels a rectangle of the screen touches (x0, y0 its top left corner).
inline SDL_Rect PixelBox(float x0, float y0, float x1, float y1) {
  int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
  int ix1 = static_cast<int>(std::ceil(x1)), iy1 = static_cast<int>(std::ceil(y1));
  return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}
