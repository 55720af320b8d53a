// Paints the items of a display list with SDL: faces from their pictures (copied from the face
// cache once kept), texts from the text cache, particles in their looks.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/sdl/DimTile.h"
#include "engine/sdl/DrawItem.h"
#include "engine/sdl/FaceCache.h"
#include "engine/sdl/Shapes.h"
#include "engine/sdl/TextCache.h"

class DisplayList;
class Engine;

class ItemPainter {
 public:
  ItemPainter(SDL_Renderer* renderer, std::string fontDir);
  ~ItemPainter();
  ItemPainter(const ItemPainter&) = delete;
  ItemPainter& operator=(const ItemPainter&) = delete;

  // Before a draw paints: the engine the items' particles are placed through and the screen's
  // size in pixels. A fresh batch.
  void Begin(const Engine& engine, const DisplayList& list, float screenW, float screenH);
  // The rectangle a see-through fill over the whole screen covers (the part of the screen being
  // painted, a scroll view); nullptr for all of the screen or of the picture being made.
  void SetArea(const SDL_Rect* area);
  // Paints the item (one that paints nothing is skipped). `again` says this draw has painted it
  // already, into another of the rectangles it repaints: it is no new sighting of its picture.
  void Paint(const DrawItem& item, bool again = false);
  // For the notes of a draw that repaints what changed: a hash of the pixels a face or text
  // paints and a box holding all of them (the screen for a flat one). A face copied to whole pixels from its kept picture is
  // that picture there, so a drift within a pixel, or a pulse too small to change which picture
  // it is, paints nothing new.
  std::pair<uint64_t, SDL_Rect> Look(const DrawItem& item);
  // A rectangle of the screen the item paints with opaque pixels, hiding everything painted
  // before it there (a kept face copied upright and whole, an opaque backdrop); false for none.
  bool Covers(const DrawItem& item, SDL_Rect& out);
  // Whether the item lands on whole pixels (a kept face copied upright and unscaled, a fill over
  // the screen, a text at its own size): cut by a clip rectangle, it paints there exactly what
  // it paints uncut. False when it cannot be told.
  bool WholePixels(const DrawItem& item);
  // Makes the picture or text the item will be painted from, ahead of its first showing, when
  // `mayMake` says this draw may still make one.
  Prepared Prepare(const DrawItem& item, bool mayMake);
  // A draw that paints something counts as one for the caches (their sightings in draws in a
  // row, their idle times).
  void Count();
  // Prepared texts stay this many draws beyond the text cache's idle time.
  static constexpr uint64_t kPreparedTextKeep = 3600;

  sdlgfx::ShapeBatch& Batch() { return batch_; }
  // The triangle batches sent since the last call (a cheap gauge of drawing work).
  int TakeCalls();
  FaceCache& Faces() { return faces_; }
  TextCache& Texts() { return texts_; }
  uint64_t Made() const { return faces_.Renders() + texts_.Renders(); }

 private:
  struct Shapes;  // the drawing primitives, as the registered pictures see them
  void DrawFace(const DrawItem& it, bool again);
  void DrawText(const TextElement& t, float cx, float cy, float px, float boxW, float boxH, bool disabled);
  void DrawParticles(const DrawItem& it);
  void DrawNested(const std::string& name, const PaintBox& f, Rgba tint);
  void PlainBox(const PaintBox& f, Rgba col);
  void FillScreen(Rgba tint);
  bool CaptureShapes(const Drawing& drawing, const PaintBox& box, Rgba solid);
  bool OffScreen(const PaintBox& f) const;

  SDL_Renderer* r_;
  sdlgfx::ShapeBatch batch_;
  TextCache texts_;
  FaceCache faces_;
  DimTile dim_;
  const bool software_;
  std::unique_ptr<Shapes> shapes_;
  uint64_t draws_ = 0;
  const Engine* e_ = nullptr;
  float ppu_ = 1, k_ = 1;
  float screenW_ = 0, screenH_ = 0;
  bool hasArea_ = false;
  SDL_Rect area_{0, 0, 0, 0};
  bool capturing_ = false, captureSpoiled_ = false;
  int nesting_ = 0;
};
