// A frame of the scene: its display list, what changed since the last one, the back layer, and the painting.
#include "engine/sdl/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/sdl/BackLayer.h"
#include "engine/sdl/DirtyRegion.h"
#include "engine/sdl/DisplayList.h"
#include "engine/sdl/DrawHash.h"
#include "engine/sdl/ItemPainter.h"

using namespace drawhash;

struct SceneRenderer::Impl {
  SDL_Renderer* r;
  ItemPainter paint;
  DisplayList list;
  Engine* e = nullptr;  // while a composed list waits to be drawn
  float screenW = 0, screenH = 0;
  Rgba bg;
  uint64_t signature = 0;
  int lastCalls = 0;

  Impl(SDL_Renderer* renderer, std::string dir) : r(renderer), paint(renderer, std::move(dir)) {}

  // ---- what changed ----

  // A draw notes every face, text and particle of the list: the region then says what changed
  // since the last draw, and the draw paints each changed rectangle in turn, only inside it and
  // only what touches it. The screen must keep what the last draw left there: see
  // SetKeepsPicture.
  DirtyRegion region;
  bool keepsPicture = false, shownValid = false, lastPartial = false;
  float shownW = 0, shownH = 0;
  uint64_t partialDraws = 0;

  // Each item's bounds become what is noted of it (kept from an earlier draw while it looked the same).
  void Note() {
    for (DrawItem& it : list.Items()) {
      if (it.invisible) continue;
      if (it.kind == DrawItem::Kind::Particles) {
        const DisplayList::Note* n = list.NotesOf(it);
        for (uint32_t i = 0; i < it.notes; ++i) region.Note(n[i].key, n[i].hash, n[i].box);
      } else {
        it.bounds = region.NoteLook(it.key, it.hash, [&] { return paint.Look(it); });
      }
    }
  }

  // ---- painting ----

  // The rectangle a partial draw paints now (nullptr in a draw of the whole screen), and the
  // clip rectangle set on the renderer, which a scroll view narrows for its content.
  const SDL_Rect* current = nullptr;
  bool clipOn = false;
  SDL_Rect clipNow{0, 0, 0, 0};
  // Faces painted so far in a draw that paints several rectangles (a face touching two is no
  // second sighting of its picture).
  std::vector<char> painted;
  bool severalRects = false;
  bool cleared = false;

  void ClipTo(const SDL_Rect* want) {
    if (clipOn == (want != nullptr) && (!want || SDL_RectEquals(want, &clipNow))) return;
    paint.Batch().Flush();
    clipOn = want != nullptr;
    if (want) clipNow = *want;
    SDL_RenderSetClipRect(r, want);
    paint.SetArea(want);
  }

  void PaintItem(size_t i) {
    const DrawItem& it = list.Items()[i];
    if (it.invisible || (current && !SDL_HasIntersection(&it.bounds, current))) return;
    if (it.clipped) {
      SDL_Rect both = it.clip;
      if (current && !SDL_IntersectRect(current, &it.clip, &both)) both = {0, 0, 0, 0};
      ClipTo(&both);
    } else {
      ClipTo(current);
    }
    bool again = false;
    if (severalRects && it.kind == DrawItem::Kind::Face) {
      again = painted[i] != 0;
      painted[i] = 1;
    }
    paint.Paint(it, again);
  }

  // The background, once a pass, unless the back layer was copied over it.
  void Clear() {
    if (cleared) return;
    cleared = true;
    paint.Batch().Flush();
    SDL_Color c = sdlgfx::ToSdl(bg);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
    if (!current) {
      SDL_RenderClear(r);
      return;
    }
    // A clear ignores the clip rectangle.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(r, current);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  }

  static constexpr size_t kNoCover = static_cast<size_t>(-1);

  static bool Holds(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
  }

  // The back items may be copied from the back layer's picture, which need not be pixel for
  // pixel what they paint one by one now (it may have been made while they were still drawn
  // from their shapes): no cover is taken among them, so they are painted all one way.
  size_t FirstCover() const { return list.BackItems(); }

  // The last item whose opaque pixels cover the whole rectangle: nothing painted before it shows
  // there, so neither the background, nor the back layer, nor anything under it is painted.
  size_t CoverOf(const SDL_Rect& rc) {
    const std::vector<DrawItem>& items = list.Items();
    for (size_t i = items.size(); i-- > FirstCover();) {
      const DrawItem& it = items[i];
      if (it.invisible || it.kind != DrawItem::Kind::Face || !Holds(it.bounds, rc)) continue;
      SDL_Rect opaque;
      if (paint.Covers(it, opaque) && Holds(opaque, rc)) return i;
    }
    return kNoCover;
  }

  // An opaque face covering a good part of a changed rectangle, but not all of it, leaves a
  // hole in it: what lies under the face (the background, the back layer, the things drawn
  // before it) is painted only in the strips around the hole, the face and all after it over
  // the whole rectangle. Each thing under it that a strip's edge cuts must land on whole pixels
  // (a scaled or turned copy cut by a clip rectangle is resampled otherwise than whole), or the
  // rectangle is painted in one piece.
  static constexpr long kMinHolePixels = 64L * 64L;

  struct Hole {
    size_t cover = kNoCover;
    SDL_Rect rect{0, 0, 0, 0};
  };

  Hole HoleIn(const SDL_Rect& rc) {
    const std::vector<DrawItem>& items = list.Items();
    Hole best;
    long bestArea = kMinHolePixels - 1;
    for (size_t i = items.size(); i-- > FirstCover();) {
      const DrawItem& it = items[i];
      if (it.invisible || it.kind != DrawItem::Kind::Face || !SDL_HasIntersection(&it.bounds, &rc)) continue;
      SDL_Rect opaque, part;
      if (!paint.Covers(it, opaque) || !SDL_IntersectRect(&opaque, &rc, &part)) continue;
      long area = static_cast<long>(part.w) * part.h;
      if (area > bestArea) {
        bestArea = area;
        best = {i, part};
      }
    }
    if (best.cover == kNoCover) return best;
    // The lines the strips are cut along: the hole's top and bottom edges across the whole
    // rectangle, its sides between them.
    const SDL_Rect& h = best.rect;
    auto crosses = [&](const SDL_Rect& b) {
      auto spans = [](int lo, int len, int at) { return lo < at && at < lo + len; };
      bool overlapsX = b.x < rc.x + rc.w && rc.x < b.x + b.w;
      bool overlapsHoleRows = b.y < h.y + h.h && h.y < b.y + b.h;
      return (overlapsX && (spans(b.y, b.h, h.y) || spans(b.y, b.h, h.y + h.h))) ||
             (overlapsHoleRows && (spans(b.x, b.w, h.x) || spans(b.x, b.w, h.x + h.w)));
    };
    for (size_t i = 0; i < best.cover; ++i) {
      const DrawItem& it = items[i];
      if (it.invisible) continue;
      if (!SDL_HasIntersection(&it.bounds, &rc) || !crosses(it.bounds)) continue;
      if (!paint.WholePixels(it)) return {};
    }
    return best;
  }

  // Paints the items before `end`, in the strips of `rc` around `hole`.
  void PaintAround(const SDL_Rect& rc, const SDL_Rect& hole, size_t end) {
    const SDL_Rect strips[4] = {
        {rc.x, rc.y, rc.w, hole.y - rc.y},                                 // above
        {rc.x, hole.y + hole.h, rc.w, rc.y + rc.h - hole.y - hole.h},      // below
        {rc.x, hole.y, hole.x - rc.x, hole.h},                             // left
        {hole.x + hole.w, hole.y, rc.x + rc.w - hole.x - hole.w, hole.h},  // right
    };
    severalRects = true;
    for (const SDL_Rect& strip : strips) {
      if (strip.w <= 0 || strip.h <= 0) continue;
      current = &strip;
      cleared = false;
      ClipTo(&strip);
      if (e->WorldRoot()) PaintWorld(end);
      Clear();
      for (size_t i = list.WorldItems(); i < end; ++i) PaintItem(i);
      paint.Batch().Flush();
    }
    current = &rc;
    cleared = true;
    ClipTo(&rc);
  }

  // The whole screen (rect nullptr), or what of it lies in one changed rectangle.
  void Pass(const SDL_Rect* rect) {
    current = rect;
    cleared = false;
    ClipTo(rect);
    size_t from = rect ? CoverOf(*rect) : kNoCover;
    Hole hole;
    if (from == kNoCover && rect) hole = HoleIn(*rect);
    if (hole.cover != kNoCover) {
      PaintAround(*rect, hole.rect, hole.cover);
      from = hole.cover;
    } else if (from == kNoCover) {
      if (e->WorldRoot()) PaintWorld(list.WorldItems());
      Clear();
      from = list.WorldItems();
    } else {
      cleared = true;
    }
    for (size_t i = from; i < list.Items().size(); ++i) PaintItem(i);
    paint.Batch().Flush();
    ClipTo(rect);
  }

  // ---- back layer ----

  // The farthest faces and texts, while they hold still, are kept as one opaque picture that is
  // copied in place of the clear and of every one of them. A small world is cheaper to draw than
  // to copy whole.
  static constexpr size_t kMinLayerItems = 16;
  BackLayer layer{r};
  int layerThisDraw = -1;  // whether this draw copies the back layer; -1 until it is known

  // The world's items before `end`.
  void PaintWorld(size_t end) {
    end = std::min(end, list.WorldItems());
    const size_t back = list.BackItems();
    size_t start = 0;
    // Decided once a draw: a partial draw paints the world once for each changed rectangle.
    if (back >= kMinLayerItems) {
      if (layerThisDraw < 0) layerThisDraw = DrawBackLayer(back) ? 1 : 0;
      else if (layerThisDraw == 1) layer.CopyAgain();
      if (layerThisDraw == 1) {
        start = back;
        cleared = true;  // the layer is opaque and covers the screen
      }
    }
    Clear();
    for (size_t i = start; i < end; ++i) PaintItem(i);
    paint.Batch().Flush();
  }

  // True when the first n items were drawn from the layer's picture, which is made afresh when
  // they held still since the last frame (while they move they are drawn one by one). Whatever
  // changes how one of them looks changes its hash, and so the layer's.
  bool DrawBackLayer(size_t n) {
    uint64_t h = Mix64(HashF(HashF(HashF(HashF(7, screenW), screenH), bg.r * 3 + bg.g * 5 + bg.b * 7),
                             list.PixelsPerUnit()),
                       n);
    const std::vector<DrawItem>& items = list.Items();
    for (size_t i = 0; i < n; ++i) h = Mix64(Mix64(h, static_cast<uint64_t>(items[i].kind)), items[i].hash);
    return layer.Draw(paint.Batch(), h, static_cast<int>(screenW), static_cast<int>(screenH), bg, [&] {
      // The picture is the whole screen's, whatever part of the screen is being painted.
      paint.SetArea(nullptr);
      for (size_t i = 0; i < n; ++i) paint.Paint(items[i]);
      paint.SetArea(clipOn ? &clipNow : nullptr);
    });
  }

  // ---- made ahead ----

  // Each draw walks the first queued branch, making its pictures; it leaves the queue once
  // nothing of it is left to make (or it is gone, or not part of the interface).
  std::vector<ObjRef> toPrepare;
  DisplayList branch;
  uint64_t madeBefore = 0;  // pictures and texts made before this draw

  void PrepareSome() {
    while (!toPrepare.empty()) {
      SceneObject* o = toPrepare.front().Get();
      const SceneObject* root = o;
      while (root && root->Parent()) root = root->Parent();
      if (!o || o->IsDestroyed() || root != e->Canvas()) {
        toPrepare.erase(toPrepare.begin());
        continue;
      }
      branch.BuildBranch(*e, *o, screenW, screenH);
      bool done = true;
      // A draw that made pictures or texts of its own makes nothing ahead.
      bool mayMake = paint.Made() == madeBefore;
      for (const DrawItem& it : branch.Items()) {
        Prepared p = paint.Prepare(it, mayMake);
        if (p == Prepared::Made) mayMake = false;
        if (p == Prepared::Later) done = false;
      }
      if (done) toPrepare.erase(toPrepare.begin());
      return;
    }
  }

  // ---- the frame ----

  uint64_t Compose(Engine& engine) {
    e = &engine;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    screenW = static_cast<float>(ow);
    screenH = static_cast<float>(oh);
    list.Build(engine, screenW, screenH);
    signature = list.Signature();
    return signature;
  }

  void DrawComposed(const Color& background) {
    if (!e) return;
    madeBefore = paint.Made();
    bg = Rgba::From(background);
    clipOn = false;
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    paint.Begin(*e, list, screenW, screenH);
    layerThisDraw = -1;
    region.Begin();
    if (keepsPicture) Note();
    const bool partial = keepsPicture && shownValid && shownW == screenW && shownH == screenH;
    shownW = screenW;
    shownH = screenH;
    shownValid = keepsPicture;
    lastPartial = partial;
    const int w = static_cast<int>(screenW), h = static_cast<int>(screenH);
    if (!partial) {
      region.All(w, h);
      Count();
      Pass(nullptr);
      lastCalls = paint.TakeCalls();
    } else if (region.Compare(w, h)) {
      Count();
      ++partialDraws;
      severalRects = region.Rects().size() > 1;
      painted.assign(list.Items().size(), 0);
      int calls = 0;
      for (const SDL_Rect& rc : region.Rects()) {
        Pass(&rc);
        calls += paint.TakeCalls();
      }
      ClipTo(nullptr);
      severalRects = false;
      lastCalls = calls;
    } else {
      // Nothing changed: nothing is painted, and the caches do not count this draw, so a screen
      // that stands still between the frames of a slow animation breaks no run of sightings.
      lastCalls = 0;
    }
    current = nullptr;
    PrepareSome();
    e = nullptr;
  }

  void Count() {
    paint.Count();
    layer.Sweep();
  }
};

// ---------------------------------------------------------------------------------------

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::string fontDir)
    : impl_(std::make_unique<Impl>(renderer, std::move(fontDir))) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(Engine& engine) {
  impl_->Compose(engine);
  impl_->DrawComposed(background);
}

uint64_t SceneRenderer::Compose(Engine& engine) { return impl_->Compose(engine); }
void SceneRenderer::DrawComposed() { impl_->DrawComposed(background); }
uint64_t SceneRenderer::LastSignature() const { return impl_->signature; }

void SceneRenderer::Prepare(SceneObject& o) {
  for (const ObjRef& queued : impl_->toPrepare)
    if (queued.Get() == &o) return;
  impl_->toPrepare.emplace_back(&o);
}
size_t SceneRenderer::PreparesPending() const { return impl_->toPrepare.size(); }

uint64_t SceneRenderer::TextRenders() const { return impl_->paint.Texts().Renders(); }
size_t SceneRenderer::CachedTexts() const { return impl_->paint.Texts().Cached(); }
uint64_t SceneRenderer::FaceRenders() const { return impl_->paint.Faces().Renders(); }
uint64_t SceneRenderer::TurnedCopies() const { return impl_->paint.Faces().TurnedCopies(); }
size_t SceneRenderer::FaceBytes() const { return impl_->paint.Faces().Bytes(); }
void SceneRenderer::DropPictures() {
  impl_->layer.Drop();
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
bool SceneRenderer::FontsAvailable() const { return impl_->paint.Texts().Font(24, false) != nullptr; }
int SceneRenderer::LastBatchCalls() const { return impl_->lastCalls; }

uint64_t SceneRenderer::Signature(const Engine& engine) {
  DisplayList list;
  list.Build(engine, static_cast<float>(engine.ScreenWidth()), static_cast<float>(engine.ScreenHeight()));
  return list.Signature();
}
