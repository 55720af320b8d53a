// Draws the scene tree with SDL: the world through the camera, then the interface canvas.
#include "engine/sdl/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/sdl/BackLayer.h"
#include "engine/sdl/DimTile.h"
#include "engine/sdl/DirtyRegion.h"
#include "engine/sdl/DrawHash.h"
#include "engine/sdl/FaceCache.h"
#include "engine/sdl/ParticleDrawer.h"
#include "engine/sdl/Shapes.h"
#include "engine/sdl/TextCache.h"
#include "platform/Drawings.h"

using namespace drawhash;
using sdlgfx::Grey;
using sdlgfx::Rgba;

namespace {

constexpr float kPi = 3.14159265358979f;

Rgba FromColor(const Color& c) { return Rgba::From(c); }

using Face = PaintBox;

struct Look {
  bool pressed = false;
  bool disabled = false;
};

void HashTree(const SceneObject* o, uint64_t& h) {
  if (!o->ActiveSelf() || o->IsDestroyed()) return;
  h = Mix64(h, o->Id());
  h = HashV(h, o->localPosition);
  h = HashV(h, o->localScale);
  h = HashF(h, o->localRotation);
  if (o->sprite) h = Mix64(HashC(HashS(h, o->sprite->sprite), o->sprite->color), static_cast<uint64_t>(o->sprite->order));
  if (o->text) {
    h = HashC(HashF(HashS(h, o->text->text), o->text->fontSize), o->text->color);
    h = Mix64(h, static_cast<uint64_t>(o->text->align * 2 + (o->text->bold ? 1 : 0) + 8));
  }
  if (o->rect) h = HashF(HashF(h, o->rect->width), o->rect->height);
  if (o->button) h = Mix64(h, (o->button->pressed ? 1u : 0u) | (o->button->interactable ? 2u : 0u));
  if (o->scroll) h = HashF(HashF(h, o->scroll->contentHeight), o->scroll->verticalNormalizedPosition);
  if (o->particles) {
    h = Mix64(h, o->particles->particles.size());
    for (const Particle& p : o->particles->particles) h = HashF(HashV(h, p.position), p.life);
  }
  h = Mix64(h, 0x5b);  // children begin
  for (const auto& c : o->Children()) HashTree(c.get(), h);
  h = Mix64(h, 0x5d);  // children end
}

}  // namespace

// ---------------------------------------------------------------------------------------

struct SceneRenderer::Impl {
  SDL_Renderer* r;
  sdlgfx::ShapeBatch batch;
  TextCache text;
  uint64_t draws = 0;
  int lastCalls = 0;

  Engine* e = nullptr;
  float ppu = 1;   // screen pixels per world unit
  float k = 1;     // screen pixels per canvas pixel
  std::vector<SDL_Rect> clips;

  Impl(SDL_Renderer* renderer, std::string dir) : r(renderer), batch(renderer), text(renderer, std::move(dir)) {}

  ~Impl() { DropLayer(); }

  // ---- text ----

  void DrawText(const TextElement& t, float cx, float cy, float px, float boxW, float boxH, const Look& look) {
    Rgba base = FromColor(t.color);
    if (look.disabled) base = Grey(base);
    text.Draw(batch, t.text, t.bold, t.align, base, cx, cy, px, boxW, boxH, draws);
  }

  // ---- what changed ----

  // A draw first walks the scene to note every face, text and emitter it would draw; the
  // region then says what changed since the last draw, and the draw paints each changed
  // rectangle in turn, only inside it and only what touches it. The screen must keep what
  // the last draw left there: see SetKeepsPicture.
  // Prepare walks a hidden branch queued by Prepare, making its pictures and painting nothing.
  enum class Pass { Full, Note, Part, Prepare };
  Pass pass = Pass::Full;
  bool inLayer = false;  // drawing the back layer's picture, which is never partial
  DirtyRegion region;
  SDL_Rect current{0, 0, 0, 0};  // the rectangle a partial walk paints
  bool keepsPicture = false, shownValid = false, lastPartial = false;
  float shownW = 0, shownH = 0;
  uint64_t partialDraws = 0;
  std::vector<ObjRef> toPrepare;
  bool prepareDone = true;  // the walk of a queued branch found everything made
  bool mayPrepare = false;  // one picture or text may still be made ahead in this draw
  uint64_t madeBefore = 0;  // pictures and texts made before this draw
  // Prepared texts stay this many draws beyond the text cache's idle time.
  static constexpr uint64_t kPreparedTextKeep = 3600;

  static SDL_Rect Box(float x0, float y0, float x1, float y1) {
    int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
    int ix1 = static_cast<int>(std::ceil(x1)), iy1 = static_cast<int>(std::ceil(y1));
    return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
  }
  // Enough for any rotation (half the diagonal of a square) and the pictures' shadows and
  // glows: the widest, a solved tile's halo, reaches 0.82 of the face's size from its centre.
  static SDL_Rect FaceBox(const Face& f) {
    float reach = 0.72f * std::max(std::fabs(f.w), std::fabs(f.h)) + 32 * f.unit + 3;
    return Box(f.cx - reach, f.cy - reach, f.cx + reach, f.cy + reach);
  }
  // The text's size is not known before it is rendered: a bound from its longest line, on
  // either side of the centre (for any alignment), or its box when that is larger.
  static SDL_Rect TextBox(const std::string& t, float cx, float cy, float px, float boxW, float boxH) {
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
    return Box(cx - hw, cy - hh, cx + hw, cy + hh);
  }
  static uint64_t HashFace(uint64_t h, const std::string& name, const Face& f, Rgba tint) {
    h = HashF(HashF(HashF(HashF(HashS(h, name), tint.r), tint.g), tint.b), tint.a);
    h = HashF(HashF(HashF(HashF(h, f.cx), f.cy), f.w), f.h);
    h = HashF(HashF(HashF(h, f.c), f.s), f.unit);
    return Mix64(h, (f.pressed ? 1u : 0u) | (f.disabled ? 2u : 0u));
  }
  static uint64_t HashText(uint64_t h, const TextElement& t, float cx, float cy, float px, float bw, float bh,
                           const Look& look) {
    h = HashC(HashS(h, t.text), t.color);
    h = Mix64(h, static_cast<uint64_t>(t.align * 2 + (t.bold ? 1 : 0) + 8) | (look.disabled ? 64u : 0u));
    return HashF(HashF(HashF(HashF(HashF(h, cx), cy), px), bw), bh);
  }

  // In the noting walk: notes the thing and says not to draw it. In the drawing walk: whether
  // it is to be drawn (everything in a full draw; in a partial one, what touches the change).
  // `hash()` is asked for in the noting walk only, `box()` only when the thing looks new there
  // and when a partial drawing walk finds no note of it.
  template <class HashOf, class BoxOf>
  bool Visit(uint64_t key, HashOf&& hash, BoxOf&& box) {
    if (inLayer || pass == Pass::Full) return true;
    if (pass == Pass::Note) {
      region.NoteBy(key, hash(), box);
      return false;
    }
    const SDL_Rect* noted = region.Noted(key);
    SDL_Rect b = noted ? *noted : box();
    return SDL_HasIntersection(&b, &current) == SDL_TRUE;
  }
  bool VisitBox(uint64_t key, uint64_t hash, const SDL_Rect& box) {
    return Visit(key, [&] { return hash; }, [&] { return box; });
  }
  // Too faint or too small to leave a pixel.
  static bool PaintsNothing(const Face& f, Rgba tint) { return tint.a <= 0.002f || f.MinPx() < 0.5f; }
  // The tint a face is drawn with: greyed when disabled, darker when pressed (unless the
  // picture draws its own pressed look).
  static Rgba DrawnTint(const Drawing* drawing, const Face& f, Rgba tint) {
    if (f.disabled) return Grey(tint);
    if (f.pressed && !(drawing && drawing->drawsPressed)) return tint.Scaled(0.85f);
    return tint;
  }
  // What a face paints: where its cached picture lands once it is kept (a face is then always
  // copied from it), otherwise a bound generous enough for anything its shapes may draw.
  SDL_Rect FaceBounds(const Drawing* d, const std::string& name, const Face& f, Rgba tint) const {
    SDL_Rect out;
    if (d && d->cacheable && faces.Extent(name, f, DrawnTint(d, f, tint), out)) return out;
    return FaceBox(f);
  }
  bool VisitFace(const SceneObject* o, const std::string& name, const Face& f, Rgba tint) {
    if (pass == Pass::Full && !inLayer) return true;
    if (pass == Pass::Prepare) {
      PrepareFace(name, f, tint);
      return false;
    }
    // A face that paints nothing (see DrawFace) is not noted: an invisible button over the whole
    // screen that comes or goes changes no pixel.
    if (PaintsNothing(f, tint)) return false;
    if (pass == Pass::Part && !inLayer)
      if (const SDL_Rect* noted = region.Noted(o->Id() * 4)) return SDL_HasIntersection(noted, &current) == SDL_TRUE;
    const Drawing* d = pass != Pass::Full ? Drawings::Find(name) : nullptr;
    // A backdrop over the whole screen looks the same wherever it is: only its colour counts.
    if (d && FlatOverScreen(*d, f)) {
      return Visit(
          o->Id() * 4,
          [&] {
            uint64_t h = HashF(HashF(HashF(HashF(HashS(29, name), tint.r), tint.g), tint.b), tint.a);
            h = HashF(HashF(h, screenW), screenH);
            return Mix64(h, (f.pressed ? 1u : 0u) | (f.disabled ? 2u : 0u));
          },
          [&] { return SDL_Rect{0, 0, static_cast<int>(screenW), static_cast<int>(screenH)}; });
    }
    if (pass == Pass::Note) {
      region.NoteLook(o->Id() * 4, HashFace(17, name, f, tint), [&] { return FaceLook(d, name, f, tint); });
      return false;
    }
    return Visit(
        o->Id() * 4, [&] { return HashFace(17, name, f, tint); }, [&] { return FaceBounds(d, name, f, tint); });
  }
  // A hash of the pixels a face paints, and where: a face copied to whole pixels from its kept
  // picture is that picture there, so a drift within a pixel, or a pulse too small to change
  // which picture it is, paints nothing new.
  std::pair<uint64_t, SDL_Rect> FaceLook(const Drawing* d, const std::string& name, const Face& f, Rgba tint) const {
    SDL_Rect out;
    uint64_t look = 0;
    if (d && d->cacheable && faces.Extent(name, f, DrawnTint(d, f, tint), out, &look))
      return {look ? Mix64(look, 31) : HashFace(17, name, f, tint), out};
    return {HashFace(17, name, f, tint), FaceBox(f)};
  }
  bool VisitText(const SceneObject* o, float cx, float cy, float px, float bw, float bh, const Look& look) {
    if (pass == Pass::Full && !inLayer) return true;
    const TextElement& t = *o->text;
    if (pass == Pass::Prepare) {
      Rgba base = FromColor(t.color);
      Took(text.Prepare(t.text, t.bold, look.disabled ? Grey(base) : base, px, draws, kPreparedTextKeep, mayPrepare));
      return false;
    }
    return Visit(
        o->Id() * 4 + 1, [&] { return HashText(19, t, cx, cy, px, bw, bh, look); },
        [&] {
          // Where its rendered runs land once they are all rendered, a bound from its length till then.
          Rgba base = FromColor(t.color);
          if (look.disabled) base = Grey(base);
          SDL_Rect out;
          if (text.Extent(t.text, t.bold, t.align, base, cx, cy, px, bw, bh, out)) return out;
          return TextBox(t.text, cx, cy, px, bw, bh);
        });
  }

  // ---- faces ----

  // The drawing primitives, as the registered pictures see them.
  struct ScenePainter final : Painter {
    Impl& m;
    explicit ScenePainter(Impl& impl) : m(impl) {}
    void Polygon(const std::vector<PaintPoint>& pts, Rgba centre, float feather, float grow,
                 const std::vector<Rgba>* rim) override {
      m.batch.Fill(pts, centre, feather, grow, rim);
    }
    void Polyline(const std::vector<PaintPoint>& pts, float width, Rgba color, bool closed) override {
      m.batch.Stroke(pts, width, color, closed);
    }
    void Text(const std::string& text, PaintPoint centre, float px, Rgba color, bool bold) override {
      // A text is a texture copy, not shapes: a face being made for the cache cannot hold it.
      if (m.capturing) {
        m.captureSpoiled = true;
        return;
      }
      TextElement t;
      t.text = text;
      t.color = Color{color.r, color.g, color.b, color.a};
      t.bold = bold;
      m.DrawText(t, centre.x, centre.y, px, 0, 0, Look{});
    }
    void Image(const std::string& name, const PaintBox& box, Rgba tint) override { m.DrawNested(name, box, tint); }
  };
  ScenePainter painter{*this};
  bool capturing = false, captureSpoiled = false;
  int nesting = 0;

  // A picture inside a picture is drawn as shapes, never copied from the face cache: the
  // outer one may be being made for the cache. The depth bound stops a picture that draws
  // itself.
  void DrawNested(const std::string& name, const Face& f, Rgba tint) {
    static constexpr int kMaxNesting = 8;
    if (nesting >= kMaxNesting || tint.a <= 0.002f || f.MinPx() < 0.5f) return;
    ++nesting;
    if (const Drawing* d = Drawings::Find(name)) d->draw(painter, f, tint);
    else PlainBox(f, tint);
    --nesting;
  }

  // What an unknown picture name draws: a plain rounded box, so a missing picture shows.
  void PlainBox(const Face& f, Rgba col) {
    float hw = std::fabs(f.w) * 0.5f, hh = std::fabs(f.h) * 0.5f;
    float rad = std::min(std::min(hw, hh) * 0.25f, 12 * f.unit);
    batch.Fill(f.MapPixels(Outlines::RoundRect(-hw, -hh, hw, hh, rad, 4)), col);
  }

  FaceCache faces{r};
  float screenW = 0, screenH = 0;

  // A face wholly off the screen (a panel slid away) is not tessellated at all; the bound is
  // generous enough for shadows, glows and any rotation.
  bool OffScreen(const Face& f) const {
    if (screenW <= 0 || screenH <= 0) return false;
    float reach = 0.75f * std::max(std::fabs(f.w), std::fabs(f.h)) + 64 * f.unit + 4;
    return f.cx + reach < 0 || f.cx - reach > screenW || f.cy + reach < 0 || f.cy - reach > screenH;
  }

  // Faces drawn so far in a draw that walks the scene once for each of several rectangles.
  std::unordered_set<uint64_t> drawnFaces;
  bool severalWalks = false;

  // Whether the face's flat inside covers the screen (with a pixel to spare for its soft edge).
  bool FlatOverScreen(const Drawing& d, const Face& f) const {
    if (d.flatInset < 0 || f.s != 0 || f.c != 1 || screenW <= 0 || screenH <= 0) return false;
    float hw = std::fabs(f.w) * 0.5f - d.flatInset * f.unit - 2, hh = std::fabs(f.h) * 0.5f - d.flatInset * f.unit - 2;
    return f.cx - hw <= 0 && f.cx + hw >= screenW && f.cy - hh <= 0 && f.cy + hh >= screenH;
  }

  // The tint over the whole screen (within the clip rectangle), blended.
  void FillScreen(Rgba tint) {
    batch.Flush();
    SDL_Color c = sdlgfx::ToSdl(tint);
    if (c.a < 255 && software && DimOverClip(c)) return;
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    // An opaque tint is written, not blended: the same pixels, without a blend per pixel.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  }

  // A see-through tint over the screen is laid as tiles (see DimTile) by the software renderer.
  DimTile dim{r};
  const bool software = sdlgfx::IsSoftware(r);
  bool DimOverClip(SDL_Color c) {
    SDL_Rect area{0, 0, static_cast<int>(screenW), static_cast<int>(screenH)};
    if (!clips.empty()) area = clips.back();
    return dim.Cover(c, area);
  }

  // What a face's shapes draw into the batch, for the face cache to make a picture of; false
  // when the drawing drew a text (it cannot be kept).
  bool CaptureShapes(const Drawing& drawing, const PaintBox& box, Rgba solid) {
    capturing = true;
    captureSpoiled = false;
    drawing.draw(painter, box, solid);
    capturing = false;
    return !captureSpoiled;
  }
  void PrepareFace(const std::string& name, const Face& f, Rgba tint) {
    const Drawing* drawing = Drawings::Find(name);
    if (!drawing || !drawing->cacheable || PaintsNothing(f, tint) || FlatOverScreen(*drawing, f)) return;
    tint = DrawnTint(drawing, f, tint);
    Took(faces.Prepare(
        batch, name, f, tint, draws, [&](const PaintBox& box, Rgba solid) { return CaptureShapes(*drawing, box, solid); },
        mayPrepare));
  }
  void Took(Prepared p) {
    if (p == Prepared::Made) mayPrepare = false;
    if (p == Prepared::Later) prepareDone = false;
  }
  void DrawFace(const SceneObject* o, const std::string& name, const Face& f, Rgba tint) {
    if (PaintsNothing(f, tint)) return;
    const Drawing* drawing = Drawings::Find(name);
    tint = DrawnTint(drawing, f, tint);
    if (OffScreen(f)) return;
    if (!drawing) return PlainBox(f, tint);
    if (FlatOverScreen(*drawing, f)) return FillScreen(tint);
    if (drawing->cacheable &&
        faces.Draw(
            batch, name, f, tint, draws,
            [&](const PaintBox& box, Rgba solid) { return CaptureShapes(*drawing, box, solid); },
            severalWalks && !inLayer && !drawnFaces.insert(o->Id()).second))
      return;
    drawing->draw(painter, f, tint);
  }

  // ---- particles ----

  void DrawParticles(const SceneObject* o, bool ui, Vec3 canvasOffset, bool disabled) {
    ParticleView view;
    view.toScreen = [&](const Vec3& local) {
      Vec3 wp = o->TransformPoint(local);
      return ui ? e->CanvasToScreen(wp + canvasOffset) : e->WorldToScreen(wp);
    };
    view.sizePx = (ui ? k : ppu) * std::fabs(o->LossyScale().x);
    if (pass != Pass::Full && !inLayer) {
      // Each particle is noted on its own (by its place in the list), so that a spray spread
      // over the screen repaints around its particles, not the box holding them all. Every
      // look stays within twice its size of the particle (smoke swells to 1.7 times).
      uint64_t look = HashF(HashS(Mix64(23, disabled ? 1 : 0), o->particles->kind), o->Rotation());
      float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      bool first = true;
      uint64_t index = 0;
      for (const Particle& p : o->particles->particles) {
        Vec3 at = view.toScreen(p.position);
        float reach = 2 * std::fabs(p.size * view.sizePx) + 4;
        ++index;
        if (pass == Pass::Note) {
          uint64_t h = HashC(HashF(HashF(HashF(HashF(HashF(look, at.x), at.y), p.size), p.rotation), p.life), p.color);
          VisitBox(index << 44 | (o->Id() * 4 + 2), h, Box(at.x - reach, at.y - reach, at.x + reach, at.y + reach));
          continue;
        }
        x0 = first ? at.x - reach : std::min(x0, at.x - reach);
        y0 = first ? at.y - reach : std::min(y0, at.y - reach);
        x1 = first ? at.x + reach : std::max(x1, at.x + reach);
        y1 = first ? at.y + reach : std::max(y1, at.y + reach);
        first = false;
      }
      if (pass == Pass::Note || !VisitBox(o->Id() * 4 + 2, look, Box(x0, y0, x1, y1))) return;
    }
    view.unit = ui ? k : ppu / 100;
    view.rotation = o->Rotation();
    view.disabled = disabled;
    ::DrawParticles(painter, batch, *o->particles, view, &faces, draws);
  }

  // ---- world ----

  struct Item {
    float z;
    int order;
    int kind;  // 0 sprite, 1 text, 2 particles: at equal depth and order, labels go over faces
    size_t seq;
    SceneObject* o;
  };

  void CollectWorld(SceneObject* o, std::vector<Item>& items) {
    if (!o->ActiveSelf() || o->IsDestroyed()) return;
    const bool sprays = o->particles && !o->particles->particles.empty();
    // (Most objects only hold others: their depth is not worked out.)
    if (o->sprite || o->text || sprays) {
      float z = o->Position().z;
      int order = o->sprite ? o->sprite->order : 0;
      if (o->sprite) items.push_back({z, order, 0, items.size(), o});
      if (o->text) items.push_back({z, order, 1, items.size(), o});
      if (sprays) items.push_back({z, order, 2, items.size(), o});
    }
    for (const auto& c : o->Children()) CollectWorld(c.get(), items);
  }

  Face WorldFace(const SceneObject* o) const {
    Vec3 s = e->WorldToScreen(o->Position());
    Vec3 sc = o->LossyScale();
    float deg = o->Rotation();
    Face f;
    f.cx = s.x;
    f.cy = s.y;
    if (deg != 0) {
      f.c = std::cos(deg * kPi / 180);
      f.s = std::sin(deg * kPi / 180);
    }
    const Drawing* drawing = Drawings::Find(o->sprite->sprite);
    float base = drawing ? drawing->worldSize : 1.0f;
    f.w = base * sc.x * ppu;
    f.h = base * sc.y * ppu;
    f.unit = ppu / 100 * std::fabs(sc.x);
    return f;
  }

  // ---- back layer ----

  static constexpr size_t kMinLayerSprites = 16;  // a small world is cheaper to draw than to copy whole
  static constexpr float kBackDepth = 0.1f;
  BackLayer layer{r};
  Rgba bg;

  void DropLayer() { layer.Drop(); }

  bool cleared = false;
  int layerThisDraw = -1;  // whether this draw copies the back layer; -1 until it is known
  // The background, once a draw, unless the back layer was copied over the whole screen.
  void Clear() {
    if (cleared) return;
    cleared = true;
    batch.Flush();
    SDL_Color c = sdlgfx::ToSdl(bg);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
    if (pass != Pass::Part) {
      SDL_RenderClear(r);
      return;
    }
    // A clear ignores the clip rectangle.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(r, &current);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  }

  // True when the first n items were drawn from the layer picture (made afresh when they
  // held still since the last frame; while they move they are drawn one by one).
  bool DrawBackLayer(const std::vector<Item>& items, size_t n) {
    uint64_t h = Mix64(HashF(HashF(HashF(HashF(7, screenW), screenH), bg.r * 3 + bg.g * 5 + bg.b * 7), ppu), n);
    for (size_t i = 0; i < n; ++i) {
      const SceneObject* o = items[i].o;
      h = Mix64(h, static_cast<uint64_t>(items[i].kind));
      h = HashV(HashV(HashF(h, o->Rotation()), e->WorldToScreen(o->Position())), o->LossyScale());
      if (items[i].kind == 0) {
        h = HashC(HashS(h, o->sprite->sprite), o->sprite->color);
      } else {
        h = HashC(HashF(HashS(h, o->text->text), o->text->fontSize), o->text->color);
        h = Mix64(h, static_cast<uint64_t>(o->text->align * 2 + (o->text->bold ? 1 : 0) + 8));
        if (o->rect) h = HashF(HashF(h, o->rect->width), o->rect->height);
      }
    }
    return layer.Draw(batch, h, static_cast<int>(screenW), static_cast<int>(screenH), bg, [&] {
      inLayer = true;
      for (size_t i = 0; i < n; ++i) DrawItem(items[i]);
      inLayer = false;
    });
  }

  // In a partial drawing walk: false when the thing's note says it is clear of the rectangle
  // being painted, so that nothing about it needs working out; true when it touches it or
  // has no note.
  bool MayTouch(uint64_t key) const {
    if (pass != Pass::Part || inLayer) return true;
    const SDL_Rect* noted = region.Noted(key);
    return !noted || SDL_HasIntersection(noted, &current) == SDL_TRUE;
  }

  void DrawItem(const Item& it) {
    Look none;
    SceneObject* o = it.o;
    if (it.kind < 2 && !MayTouch(o->Id() * 4 + static_cast<uint64_t>(it.kind))) return;
    Vec3 s = e->WorldToScreen(o->Position());
    Vec3 sc = o->LossyScale();
    if (it.kind == 0) {
      Face f = WorldFace(o);
      Rgba tint = FromColor(o->sprite->color);
      if (VisitFace(o, o->sprite->sprite, f, tint)) DrawFace(o, o->sprite->sprite, f, tint);
    } else if (it.kind == 1) {
      float px = o->text->fontSize / 100.0f * ppu * std::fabs(sc.y);
      float boxW = o->rect ? o->rect->width / 100.0f * ppu * std::fabs(sc.x) : 0;
      float boxH = o->rect ? o->rect->height / 100.0f * ppu * std::fabs(sc.y) : 0;
      if (VisitText(o, s.x, s.y, px, boxW, boxH, none)) DrawText(*o->text, s.x, s.y, px, boxW, boxH, none);
    } else {
      DrawParticles(o, false, {}, false);
    }
  }

  // The world's things in drawing order: gathered by the first walk of a draw, and kept for the
  // walks of its changed rectangles (the scene does not change within a draw).
  std::vector<Item> worldItems;
  // The things as the last walk found them, before sorting: mostly the next walk finds the
  // same, and their order is then the one already sorted.
  std::vector<Item> collected, lastCollected;

  static bool SameItems(const std::vector<Item>& a, const std::vector<Item>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].o != b[i].o || a[i].kind != b[i].kind || a[i].z != b[i].z || a[i].order != b[i].order) return false;
    return true;
  }

  void DrawWorld() {
    std::vector<Item>& items = worldItems;
    if (pass != Pass::Part) {
      collected.clear();
      for (const auto& c : e->WorldRoot()->Children()) CollectWorld(c.get(), collected);
      if (!SameItems(collected, lastCollected)) {
        items = collected;
        // Farther (larger z) first: a background layer at z 2 lies behind faces at z 0.
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
          if (a.z != b.z) return a.z > b.z;
          if (a.order != b.order) return a.order < b.order;
          if (a.kind != b.kind) return a.kind < b.kind;
          return a.seq < b.seq;
        });
      }
      collected.swap(lastCollected);
    }
    if (pass == Pass::Note) {
      for (const Item& it : items) DrawItem(it);
      return;
    }
    size_t start = 0;
    // The farthest faces and texts (a background and the labels just in front) rarely
    // change: while they hold still they are kept as one opaque picture, copied in place of
    // the clear and of every face.
    size_t back = 0;
    while (back < items.size() && items[back].kind != 2 && items[back].z >= items[0].z - kBackDepth) ++back;
    // The back layer is opaque and covers the screen: no clear beneath it.
    // Decided once a draw: a partial draw walks the scene once for each changed rectangle.
    if (back >= kMinLayerSprites) {
      if (layerThisDraw < 0) layerThisDraw = DrawBackLayer(items, back) ? 1 : 0;
      else if (layerThisDraw == 1) layer.CopyAgain();
    }
    if (back >= kMinLayerSprites && layerThisDraw == 1) {
      start = back;
      cleared = true;
    }
    Clear();
    for (size_t i = start; i < items.size(); ++i) DrawItem(items[i]);
    batch.Flush();
  }

  // ---- canvas ----

  SDL_Rect ScreenRect(const SceneObject* o, Vec3 offset) const {
    Vec3 c = e->CanvasToScreen(o->Position() + offset);
    Vec3 sc = o->LossyScale();
    float w = o->rect->width * std::fabs(sc.x) * k, h = o->rect->height * std::fabs(sc.y) * k;
    int x0 = static_cast<int>(std::floor(c.x - w / 2)), y0 = static_cast<int>(std::floor(c.y - h / 2));
    int x1 = static_cast<int>(std::ceil(c.x + w / 2)), y1 = static_cast<int>(std::ceil(c.y + h / 2));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }

  void PushClip(SDL_Rect rc) {
    if (pass == Pass::Note || pass == Pass::Prepare) return;
    batch.Flush();
    if (!clips.empty()) {
      SDL_Rect out;
      if (!SDL_IntersectRect(&clips.back(), &rc, &out)) out = {0, 0, 0, 0};
      rc = out;
    }
    clips.push_back(rc);
    SDL_RenderSetClipRect(r, &clips.back());
  }

  void PopClip() {
    if (pass == Pass::Note || pass == Pass::Prepare) return;
    batch.Flush();
    clips.pop_back();
    SDL_RenderSetClipRect(r, clips.empty() ? nullptr : &clips.back());
  }

  // Interface elements draw in tree order: later siblings and children on top.
  void DrawUi(SceneObject* o, Vec3 offset, Look look) {
    if ((!o->ActiveSelf() && pass != Pass::Prepare) || o->IsDestroyed()) return;
    if (o->button) {
      look.disabled = look.disabled || !o->button->interactable;
      if (o->button->pressed && !look.pressed) {
        look.pressed = true;
        // The pressed button and its label sink a little (as far as Pill sinks its face).
        float h = o->rect ? o->rect->height * std::fabs(o->LossyScale().y) : 100;
        offset.y -= std::min(8.0f, h * 0.15f) * 0.6f;
      }
    }
    const bool sprite = o->sprite && MayTouch(o->Id() * 4), label = o->text && MayTouch(o->Id() * 4 + 1);
    Vec3 s, sc;
    float w = 0, h = 0;
    if (sprite || label) {
      s = e->CanvasToScreen(o->Position() + offset);
      sc = o->LossyScale();
      w = (o->rect ? o->rect->width : 100) * sc.x * k;
      h = (o->rect ? o->rect->height : 100) * sc.y * k;
    }
    if (sprite) {
      float rot = o->Rotation() * kPi / 180;
      Face f;
      f.cx = s.x;
      f.cy = s.y;
      if (rot != 0) {
        f.c = std::cos(rot);
        f.s = std::sin(rot);
      }
      f.pressed = look.pressed;
      f.disabled = look.disabled;
      f.w = w;
      f.h = h;
      f.unit = k * std::fabs(sc.y);
      Rgba tint = FromColor(o->sprite->color);
      if (VisitFace(o, o->sprite->sprite, f, tint)) DrawFace(o, o->sprite->sprite, f, tint);
    }
    if (label) {
      float px = o->text->fontSize * k * std::fabs(sc.y);
      float bw = o->rect ? std::fabs(w) : 0, bh = o->rect ? std::fabs(h) : 0;
      if (VisitText(o, s.x, s.y, px, bw, bh, look)) DrawText(*o->text, s.x, s.y, px, bw, bh, look);
    }
    if (o->particles && !o->particles->particles.empty() && pass != Pass::Prepare)
      DrawParticles(o, true, offset, look.disabled);
    if (o->scroll && o->rect) {
      PushClip(ScreenRect(o, offset));
      // The engine places the content (child 0) from the scroll position; here it is clipped.
      for (int i = 0; i < o->ChildCount(); ++i) DrawUi(o->Child(i), offset, look);
      PopClip();
    } else {
      for (const auto& c : o->Children()) DrawUi(c.get(), offset, look);
    }
  }

  // Walks the first queued branch, making its pictures; it leaves the queue once nothing of it
  // is left to make (or it is gone, or not part of the interface).
  void PrepareSome() {
    while (!toPrepare.empty()) {
      SceneObject* o = toPrepare.front().Get();
      const SceneObject* root = o;
      while (root && root->Parent()) root = root->Parent();
      if (!o || o->IsDestroyed() || root != e->Canvas()) {
        toPrepare.erase(toPrepare.begin());
        continue;
      }
      Pass was = pass;
      pass = Pass::Prepare;
      prepareDone = true;
      // A draw that made pictures or texts of its own makes nothing ahead.
      mayPrepare = faces.Renders() + text.Renders() == madeBefore;
      DrawUi(o, {}, Look{});
      pass = was;
      if (prepareDone) toPrepare.erase(toPrepare.begin());
      return;
    }
  }

  void Begin(Engine& engine) {
    e = &engine;
    ppu = static_cast<float>(engine.ScreenHeight()) / std::max(0.001f, engine.ViewHeight());
    k = engine.CanvasScale();
    clips.clear();
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    batch = sdlgfx::ShapeBatch(r);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    screenW = static_cast<float>(ow);
    screenH = static_cast<float>(oh);
  }

  // A draw that paints something counts as one for the caches (their sightings in draws in a
  // row, their idle times); a draw that finds nothing changed does not, so a screen that stands
  // still between the frames of a slow animation breaks no run of sightings.
  void Count() {
    ++draws;
    text.Sweep(draws);
    faces.Sweep(draws);
    layer.Sweep();
  }
};

// ---------------------------------------------------------------------------------------

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::string fontDir)
    : impl_(std::make_unique<Impl>(renderer, std::move(fontDir))) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(Engine& engine) {
  Impl& m = *impl_;
  m.madeBefore = m.faces.Renders() + m.text.Renders();
  m.bg = FromColor(background);
  m.Begin(engine);
  m.layerThisDraw = -1;
  auto walk = [&] {
    m.cleared = false;
    if (engine.WorldRoot()) m.DrawWorld();
    m.Clear();
    if (engine.Canvas())
      for (const auto& c : engine.Canvas()->Children()) m.DrawUi(c.get(), {}, Look{});
    m.batch.Flush();
  };
  m.region.Begin();
  if (m.keepsPicture) {
    m.pass = Impl::Pass::Note;
    if (engine.WorldRoot()) m.DrawWorld();
    if (engine.Canvas())
      for (const auto& c : engine.Canvas()->Children()) m.DrawUi(c.get(), {}, Look{});
  }
  bool partial = m.keepsPicture && m.shownValid && m.shownW == m.screenW && m.shownH == m.screenH;
  m.shownW = m.screenW;
  m.shownH = m.screenH;
  m.shownValid = m.keepsPicture;
  m.lastPartial = partial;
  int w = static_cast<int>(m.screenW), h = static_cast<int>(m.screenH);
  if (partial) {
    bool any = m.region.Compare(w, h);
    m.lastCalls = 0;
    m.pass = Impl::Pass::Full;
    if (!any) {
      m.PrepareSome();
      m.e = nullptr;
      return;
    }
    m.Count();
    m.pass = Impl::Pass::Part;
    ++m.partialDraws;
    int calls = 0;
    m.severalWalks = m.region.Rects().size() > 1;
    m.drawnFaces.clear();
    for (const SDL_Rect& rc : m.region.Rects()) {
      m.current = rc;
      m.clips.assign(1, rc);
      SDL_RenderSetClipRect(m.r, &m.current);
      walk();
      calls += m.batch.Calls();
      m.batch = sdlgfx::ShapeBatch(m.r);
    }
    SDL_RenderSetClipRect(m.r, nullptr);
    m.clips.clear();
    m.severalWalks = false;
    m.pass = Impl::Pass::Full;
    m.lastCalls = calls;
    m.PrepareSome();
    m.e = nullptr;
    return;
  }
  m.region.All(w, h);
  m.Count();
  m.pass = Impl::Pass::Full;
  m.current = {0, 0, w, h};
  walk();
  m.lastCalls = m.batch.Calls();
  m.PrepareSome();
  m.e = nullptr;
}

void SceneRenderer::Prepare(SceneObject& o) {
  for (const ObjRef& queued : impl_->toPrepare)
    if (queued.Get() == &o) return;
  impl_->toPrepare.emplace_back(&o);
}
size_t SceneRenderer::PreparesPending() const { return impl_->toPrepare.size(); }

uint64_t SceneRenderer::TextRenders() const { return impl_->text.Renders(); }
size_t SceneRenderer::CachedTexts() const { return impl_->text.Cached(); }
uint64_t SceneRenderer::FaceRenders() const { return impl_->faces.Renders(); }
uint64_t SceneRenderer::TurnedCopies() const { return impl_->faces.TurnedCopies(); }
size_t SceneRenderer::FaceBytes() const { return impl_->faces.Bytes(); }
void SceneRenderer::DropPictures() {
  impl_->DropLayer();
  impl_->shownValid = false;
}
void SceneRenderer::SetKeepsPicture(bool keeps) {
  impl_->keepsPicture = keeps;
  impl_->shownValid = false;
}
bool SceneRenderer::KeepsPicture() const { return impl_->keepsPicture; }
void SceneRenderer::RedrawAll() { impl_->shownValid = false; }
SDL_Rect SceneRenderer::LastPainted() const { return impl_->region.Bounds(); }
const std::vector<SDL_Rect>& SceneRenderer::PaintedRects() const { return impl_->region.Rects(); }
bool SceneRenderer::LastDrawWasPartial() const { return impl_->lastPartial; }
uint64_t SceneRenderer::PartialDraws() const { return impl_->partialDraws; }
uint64_t SceneRenderer::LayerRenders() const { return impl_->layer.Renders(); }
bool SceneRenderer::LayerKept() const { return impl_->layer.Kept(); }
bool SceneRenderer::FontsAvailable() const { return impl_->text.Font(24, false) != nullptr; }
int SceneRenderer::LastBatchCalls() const { return impl_->lastCalls; }

uint64_t SceneRenderer::Signature(const Engine& engine) {
  uint64_t h = 1469598103934665603ULL;
  h = Mix64(h, static_cast<uint64_t>(engine.ScreenWidth()) << 32 | static_cast<uint32_t>(engine.ScreenHeight()));
  h = HashF(HashV(h, engine.camera.position), engine.camera.orthographicSize);
  if (engine.WorldRoot()) HashTree(engine.WorldRoot(), h);
  if (engine.Canvas()) HashTree(engine.Canvas(), h);
  return h;
}
