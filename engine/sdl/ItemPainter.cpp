// Painting one draw item: a face (copied, filled or drawn from its shapes), a text, an emitter's particles.
#include "engine/sdl/ItemPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/sdl/DisplayList.h"
#include "engine/sdl/DrawHash.h"
#include "engine/sdl/ParticleDrawer.h"
#include "platform/Drawings.h"
#include "platform/Engine.h"

using sdlgfx::Grey;

namespace {

// Enough for any rotation (half the diagonal of a square) and the pictures' shadows and glows:
// the widest halo a picture draws reaches 0.82 of the face's size from its centre.
SDL_Rect FaceBox(const PaintBox& f) {
  float reach = 0.72f * std::max(std::fabs(f.w), std::fabs(f.h)) + 32 * f.unit + 3;
  return PixelBox(f.cx - reach, f.cy - reach, f.cx + reach, f.cy + reach);
}

// The text's size is not known before it is rendered: a bound from its longest line, on either
// side of the centre (for any alignment), or its box when that is larger.
SDL_Rect TextBox(const std::string& t, float cx, float cy, float px, float boxW, float boxH) {
  size_t lines = 1, longest = 0, run = 0;
  for (char ch : t) {
    if (ch == '\n') {
      ++lines;
      run = 0;
    } else if ((static_cast<unsigned char>(ch) & 0xc0) != 0x80) {
      longest = std::max(longest, ++run);
    }
  }
  float hw = std::max(boxW * 0.5f, px * 0.75f * static_cast<float>(longest)) + px + 4;
  float hh = std::max(boxH * 0.5f, px * 0.75f * static_cast<float>(lines)) + px + 4;
  return PixelBox(cx - hw, cy - hh, cx + hw, cy + hh);
}

// The tint a face is drawn with: greyed when disabled, darker when pressed (unless the picture
// draws its own pressed look).
Rgba DrawnTint(const Drawing* drawing, const PaintBox& f, Rgba tint) {
  if (f.disabled) return Grey(tint);
  if (f.pressed && !(drawing && drawing->drawsPressed)) return tint.Scaled(0.85f);
  return tint;
}

}  // namespace

struct ItemPainter::Shapes final : Painter {
  ItemPainter& m;
  explicit Shapes(ItemPainter& painter) : m(painter) {}
  void Polygon(const std::vector<PaintPoint>& pts, Rgba centre, float feather, float grow,
               const std::vector<Rgba>* rim) override {
    m.batch_.Fill(pts, centre, feather, grow, rim);
  }
  void Polyline(const std::vector<PaintPoint>& pts, float width, Rgba color, bool closed) override {
    m.batch_.Stroke(pts, width, color, closed);
  }
  void Text(const std::string& text, PaintPoint centre, float px, Rgba color, bool bold) override {
    // A text is a texture copy, not shapes: a face being made for the cache cannot hold it.
    if (m.capturing_) {
      m.captureSpoiled_ = true;
      return;
    }
    TextElement t;
    t.text = text;
    t.color = Color{color.r, color.g, color.b, color.a};
    t.bold = bold;
    m.DrawText(t, centre.x, centre.y, px, 0, 0, false);
  }
  void Image(const std::string& name, const PaintBox& box, Rgba tint) override { m.DrawNested(name, box, tint); }
};

ItemPainter::ItemPainter(SDL_Renderer* renderer, std::string fontDir)
    : r_(renderer),
      batch_(renderer),
      texts_(renderer, std::move(fontDir)),
      faces_(renderer),
      dim_(renderer),
      software_(sdlgfx::IsSoftware(renderer)),
      shapes_(std::make_unique<Shapes>(*this)) {}

ItemPainter::~ItemPainter() = default;

void ItemPainter::Begin(const Engine& engine, const DisplayList& list, float screenW, float screenH) {
  e_ = &engine;
  ppu_ = list.PixelsPerUnit();
  k_ = list.CanvasPixels();
  screenW_ = screenW;
  screenH_ = screenH;
  hasArea_ = false;
  batch_ = sdlgfx::ShapeBatch(r_);
}

void ItemPainter::SetArea(const SDL_Rect* area) {
  hasArea_ = area != nullptr;
  if (area) area_ = *area;
}

int ItemPainter::TakeCalls() {
  int calls = batch_.Calls();
  batch_ = sdlgfx::ShapeBatch(r_);
  return calls;
}

void ItemPainter::Count() {
  ++draws_;
  texts_.Sweep(draws_);
  faces_.Sweep(draws_);
}

void ItemPainter::Paint(const DrawItem& it, bool again) {
  if (it.invisible) return;
  switch (it.kind) {
    case DrawItem::Kind::Face: DrawFace(it, again); break;
    case DrawItem::Kind::Text: DrawText(*it.text, it.box.cx, it.box.cy, it.px, it.box.w, it.box.h, it.disabled); break;
    case DrawItem::Kind::Particles: DrawParticles(it); break;
  }
}

std::pair<uint64_t, SDL_Rect> ItemPainter::Look(const DrawItem& it) {
  if (it.kind == DrawItem::Kind::Text) {
    // Where its rendered runs land once they are all rendered, a bound from its length till then.
    const TextElement& t = *it.text;
    Rgba base = Rgba::From(t.color);
    if (it.disabled) base = Grey(base);
    SDL_Rect out;
    if (!texts_.Extent(t.text, t.bold, t.align, base, it.box.cx, it.box.cy, it.px, it.box.w, it.box.h, out))
      out = TextBox(t.text, it.box.cx, it.box.cy, it.px, it.box.w, it.box.h);
    return {it.hash, out};
  }
  if (it.flat) return {it.hash, SDL_Rect{0, 0, static_cast<int>(screenW_), static_cast<int>(screenH_)}};
  // A face kept at its exact size is always copied from that picture: where it lands and what
  // it shows; otherwise a bound generous enough for anything its shapes may draw.
  SDL_Rect out;
  uint64_t look = 0;
  if (it.drawing && it.drawing->cacheable &&
      faces_.Extent(*it.name, it.box, DrawnTint(it.drawing, it.box, it.tint), out, &look)) {
    if (!look) return {it.hash, out};
    uint64_t pixels = drawhash::Mix64(look, 31);
    // Cut by a scroll view, it paints otherwise when the view's rectangle changes.
    return {it.clipped ? drawhash::HashRect(pixels, it.clip) : pixels, out};
  }
  return {it.hash, FaceBox(it.box)};
}

bool ItemPainter::Covers(const DrawItem& it, SDL_Rect& out) {
  if (it.kind != DrawItem::Kind::Face || it.invisible || !it.drawing || OffScreen(it.box)) return false;
  const Rgba tint = DrawnTint(it.drawing, it.box, it.tint);
  if (it.flat) {
    // Written, not blended, when opaque (see FillScreen).
    if (sdlgfx::ToSdl(tint).a != 255) return false;
    out = SDL_Rect{0, 0, static_cast<int>(screenW_), static_cast<int>(screenH_)};
  } else if (!it.drawing->cacheable || !faces_.Covers(*it.name, it.box, tint, out)) {
    return false;
  }
  if (it.clipped) {
    SDL_Rect both;
    if (!SDL_IntersectRect(&out, &it.clip, &both)) return false;
    out = both;
  }
  return true;
}

bool ItemPainter::WholePixels(const DrawItem& it) {
  if (it.invisible) return true;
  if (it.kind == DrawItem::Kind::Text) {
    const TextElement& t = *it.text;
    Rgba base = Rgba::From(t.color);
    if (it.disabled) base = Grey(base);
    SDL_Rect out;
    bool whole = false;
    return texts_.Extent(t.text, t.bold, t.align, base, it.box.cx, it.box.cy, it.px, it.box.w, it.box.h, out, &whole) &&
           whole;
  }
  if (it.kind != DrawItem::Kind::Face) return false;  // particles, copied scaled and turned
  if (OffScreen(it.box)) return true;                 // paints nothing
  if (!it.drawing) return false;                      // a plain box, drawn as shapes
  if (it.flat) return true;
  SDL_Rect out;
  uint64_t look = 0;
  return it.drawing->cacheable &&
         faces_.Extent(*it.name, it.box, DrawnTint(it.drawing, it.box, it.tint), out, &look) && look != 0;
}

Prepared ItemPainter::Prepare(const DrawItem& it, bool mayMake) {
  if (it.kind == DrawItem::Kind::Text) {
    Rgba base = Rgba::From(it.text->color);
    return texts_.Prepare(it.text->text, it.text->bold, it.disabled ? Grey(base) : base, it.px, draws_,
                          kPreparedTextKeep, mayMake);
  }
  if (it.kind != DrawItem::Kind::Face || !it.drawing || !it.drawing->cacheable || it.invisible || it.flat)
    return Prepared::Held;
  const Drawing& drawing = *it.drawing;
  return faces_.Prepare(
      batch_, *it.name, it.box, DrawnTint(it.drawing, it.box, it.tint), draws_,
      [&](const PaintBox& box, Rgba solid) { return CaptureShapes(drawing, box, solid); }, mayMake);
}

// ---- faces ----

// A face wholly off the screen (a panel slid away) is not tessellated at all; the bound is
// generous enough for shadows, glows and any rotation.
bool ItemPainter::OffScreen(const PaintBox& f) const {
  if (screenW_ <= 0 || screenH_ <= 0) return false;
  float reach = 0.75f * std::max(std::fabs(f.w), std::fabs(f.h)) + 64 * f.unit + 4;
  return f.cx + reach < 0 || f.cx - reach > screenW_ || f.cy + reach < 0 || f.cy - reach > screenH_;
}

// What a face's shapes draw into the batch, for the face cache to make a picture of; false when
// the drawing drew a text (it cannot be kept).
bool ItemPainter::CaptureShapes(const Drawing& drawing, const PaintBox& box, Rgba solid) {
  capturing_ = true;
  captureSpoiled_ = false;
  drawing.draw(*shapes_, box, solid);
  capturing_ = false;
  return !captureSpoiled_;
}

void ItemPainter::DrawFace(const DrawItem& it, bool again) {
  const PaintBox& f = it.box;
  Rgba tint = DrawnTint(it.drawing, f, it.tint);
  if (OffScreen(f)) return;
  if (!it.drawing) return PlainBox(f, tint);
  if (it.flat) return FillScreen(tint);
  const Drawing& drawing = *it.drawing;
  if (drawing.cacheable &&
      faces_.Draw(
          batch_, *it.name, f, tint, draws_,
          [&](const PaintBox& box, Rgba solid) { return CaptureShapes(drawing, box, solid); }, again))
    return;
  drawing.draw(*shapes_, f, tint);
}

// A picture inside a picture is drawn as shapes, never copied from the face cache: the outer one
// may be being made for the cache. The depth bound stops a picture that draws itself.
void ItemPainter::DrawNested(const std::string& name, const PaintBox& f, Rgba tint) {
  static constexpr int kMaxNesting = 8;
  if (nesting_ >= kMaxNesting || tint.a <= 0.002f || f.MinPx() < 0.5f) return;
  ++nesting_;
  if (const Drawing* d = Drawings::Find(name)) d->draw(*shapes_, f, tint);
  else PlainBox(f, tint);
  --nesting_;
}

// What an unknown picture name draws: a plain rounded box, so a missing picture shows.
void ItemPainter::PlainBox(const PaintBox& f, Rgba col) {
  float hw = std::fabs(f.w) * 0.5f, hh = std::fabs(f.h) * 0.5f;
  float rad = std::min(std::min(hw, hh) * 0.25f, 12 * f.unit);
  batch_.Fill(f.MapPixels(Outlines::RoundRect(-hw, -hh, hw, hh, rad, 4)), col);
}

// The tint over the whole screen (within the clip rectangle), blended. A see-through one is laid
// as tiles (see DimTile) by the software renderer.
void ItemPainter::FillScreen(Rgba tint) {
  batch_.Flush();
  SDL_Color c = sdlgfx::ToSdl(tint);
  SDL_Rect area = hasArea_ ? area_ : SDL_Rect{0, 0, static_cast<int>(screenW_), static_cast<int>(screenH_)};
  if (c.a < 255 && software_ && dim_.Cover(c, area)) return;
  SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
  // An opaque tint is written, not blended: the same pixels, without a blend per pixel.
  if (c.a == 255) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(r_, nullptr);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

// ---- texts and particles ----

void ItemPainter::DrawText(const TextElement& t, float cx, float cy, float px, float boxW, float boxH, bool disabled) {
  Rgba base = Rgba::From(t.color);
  if (disabled) base = Grey(base);
  texts_.Draw(batch_, t.text, t.bold, t.align, base, cx, cy, px, boxW, boxH, draws_);
}

void ItemPainter::DrawParticles(const DrawItem& it) {
  const SceneObject* o = it.object;
  ParticleView view;
  view.toScreen = [&](const Vec3& local) {
    Vec3 wp = o->TransformPoint(local);
    return it.ui ? e_->CanvasToScreen(wp + it.offset) : e_->WorldToScreen(wp);
  };
  view.sizePx = (it.ui ? k_ : ppu_) * std::fabs(o->LossyScale().x);
  view.unit = it.ui ? k_ : ppu_ / 100;
  view.rotation = o->Rotation();
  view.disabled = it.disabled;
  ::DrawParticles(*shapes_, batch_, *o->particles, view, &faces_, draws_);
}
