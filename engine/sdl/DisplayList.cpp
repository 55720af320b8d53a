// Turning the scene tree into the frame's flat list of faces, texts and particles, each with its key and hash.
#include "engine/sdl/DisplayList.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/DrawHash.h"
#include "platform/Drawings.h"
#include "platform/Engine.h"

using namespace drawhash;

namespace {

constexpr float kPi = 3.14159265358979f;

uint64_t HashFace(uint64_t h, const std::string& name, const PaintBox& f, Rgba tint) {
  h = HashF(HashF(HashF(HashF(HashS(h, name), tint.r), tint.g), tint.b), tint.a);
  h = HashF(HashF(HashF(HashF(h, f.cx), f.cy), f.w), f.h);
  h = HashF(HashF(HashF(h, f.c), f.s), f.unit);
  return Mix64(h, (f.pressed ? 1u : 0u) | (f.disabled ? 2u : 0u));
}

uint64_t HashText(uint64_t h, const TextElement& t, float cx, float cy, float px, float bw, float bh, bool disabled) {
  h = HashC(HashS(h, t.text), t.color);
  // Alignment, weight and the disabled state share one word: an align of 1 in bold gives 2 + 1 + 8
  // = 11, and 75 once disabled.
  h = Mix64(h, static_cast<uint64_t>(t.align * 2 + (t.bold ? 1 : 0) + 8) | (disabled ? 64u : 0u));
  return HashF(HashF(HashF(HashF(HashF(h, cx), cy), px), bw), bh);
}

// A thing inside a scroll view looks different when the view's rectangle changes, even where
// it stays itself.
uint64_t WithClip(uint64_t h, const SDL_Rect* clip) { return clip ? HashRect(h, *clip) : h; }

// Too faint or too small to leave a pixel.
bool PaintsNothing(const PaintBox& f, Rgba tint) { return tint.a <= 0.002f || f.MinPx() < 0.5f; }

}  // namespace

void DisplayList::Begin(const Engine& engine, float screenW, float screenH) {
  e_ = &engine;
  // Pixels per world unit: a screen 1080 high showing 10 units gives 108. The lower bound keeps a
  // zero view height from dividing by zero.
  ppu_ = static_cast<float>(engine.ScreenHeight()) / std::max(0.001f, engine.ViewHeight());
  k_ = engine.CanvasScale();
  screenW_ = screenW;
  screenH_ = screenH;
  items_.clear();
  notes_.clear();
  world_ = back_ = 0;
}

// World items come first, then the interface, each group in painting order; world_ is the index
// where the interface starts. e_ is set only while the list is being built, as the Add methods
// need it for their conversions.
void DisplayList::Build(const Engine& engine, float screenW, float screenH) {
  Begin(engine, screenW, screenH);
  if (const SceneObject* world = engine.WorldRoot()) {
    collected_.clear();
    for (const auto& c : world->Children()) Collect(c.get());
    SortWorld();
    // The farthest faces and texts (a background and the labels just in front) rarely change:
    // they may be kept as one picture.
    while (back_ < sorted_.size() && sorted_[back_].kind != 2 && sorted_[back_].z >= sorted_[0].z - kBackDepth) ++back_;
    for (const Placed& p : sorted_) AddWorld(p);
  }
  world_ = items_.size();
  if (const SceneObject* canvas = engine.Canvas())
    for (const auto& c : canvas->Children()) AddUi(c.get(), {}, ButtonLook{}, nullptr, false);
  e_ = nullptr;
}

// Lists one subtree of the interface by itself. The branch flag lets inactive objects through at
// every depth and leaves particles out; world_ and back_ stay 0, so everything counts as
// interface.
void DisplayList::BuildBranch(const Engine& engine, const SceneObject& root, float screenW, float screenH) {
  Begin(engine, screenW, screenH);
  AddUi(&root, {}, ButtonLook{}, nullptr, true);
  e_ = nullptr;
}

// ---- the world ----

void DisplayList::Collect(const SceneObject* o) {
  // An inactive or destroyed object hides its whole subtree, since the walk returns before
  // reaching the children.
  if (!o->ActiveSelf() || o->IsDestroyed()) return;
  const bool sprays = o->particles && !o->particles->particles.empty();
  // (Most objects only hold others: their depth is not worked out.)
  if (o->sprite || o->text || sprays) {
    float z = o->Position().z;
    // The sprite's order also places the object's text and particles, so that with z and order
    // equal the kind decides: face, then text, then particles. Without a sprite they take order 0.
    int order = o->sprite ? o->sprite->order : 0;
    if (o->sprite) collected_.push_back({z, order, 0, collected_.size(), o});
    if (o->text) collected_.push_back({z, order, 1, collected_.size(), o});
    if (sprays) collected_.push_back({z, order, 2, collected_.size(), o});
  }
  for (const auto& c : o->Children()) Collect(c.get());
}

// Sorts only when the collected entries differ from the last build's in object, kind, depth or
// order. Movement in x and y needs no new sort, because AddWorld reads the positions afresh. The
// comparison is with the last unsorted list, as sorted_ is in another order.
void DisplayList::SortWorld() {
  auto same = [](const std::vector<Placed>& a, const std::vector<Placed>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].o != b[i].o || a[i].kind != b[i].kind || a[i].z != b[i].z || a[i].order != b[i].order) return false;
    return true;
  };
  if (!same(collected_, lastCollected_)) {
    sorted_ = collected_;
    // Farther (larger z) first: a background layer at z 2 lies behind faces at z 0.
    std::sort(sorted_.begin(), sorted_.end(), [](const Placed& a, const Placed& b) {
      if (a.z != b.z) return a.z > b.z;
      if (a.order != b.order) return a.order < b.order;
      if (a.kind != b.kind) return a.kind < b.kind;
      // std::sort may swap equal elements; the place in the tree walk settles ties, so overlapping
      // things do not change places between builds.
      return a.seq < b.seq;
    });
  }
  // Keeps this walk's entries for the next comparison; Build clears the older ones left in
  // collected_ and so reuses their memory.
  collected_.swap(lastCollected_);
}

void DisplayList::AddWorld(const Placed& p) {
  const SceneObject* o = p.o;
  Vec3 s = e_->WorldToScreen(o->Position());
  Vec3 sc = o->LossyScale();
  if (p.kind == 0) {
    const Drawing* drawing = Drawings::Find(o->sprite->sprite);
    float deg = o->Rotation();
    PaintBox f;
    f.cx = s.x;
    f.cy = s.y;
    if (deg != 0) {
      f.c = std::cos(deg * kPi / 180);
      f.s = std::sin(deg * kPi / 180);
    }
    // A sprite name without a drawing is still listed, as a box one world unit across before
    // scaling. At 108 pixels per unit and a scale of 2 that is 216 pixels, with f.unit at 2.16.
    float base = drawing ? drawing->worldSize : 1.0f;
    f.w = base * sc.x * ppu_;
    f.h = base * sc.y * ppu_;
    f.unit = ppu_ / 100 * std::fabs(sc.x);
    AddFace(o, drawing, f, false, nullptr);
  } else if (p.kind == 1) {
    // Font and rect sizes are in hundredths of a world unit: size 50 at 108 pixels per unit and
    // scale 1 gives 54 pixels.
    float px = o->text->fontSize / 100.0f * ppu_ * std::fabs(sc.y);
    float boxW = o->rect ? o->rect->width / 100.0f * ppu_ * std::fabs(sc.x) : 0;
    float boxH = o->rect ? o->rect->height / 100.0f * ppu_ * std::fabs(sc.y) : 0;
    AddText(o, s.x, s.y, px, boxW, boxH, false, false, nullptr);
  } else {
    AddParticles(o, false, {}, false, nullptr);
  }
}

// ---- the interface ----

void DisplayList::AddUi(const SceneObject* o, Vec3 offset, ButtonLook look, const SDL_Rect* clip, bool branch) {
  // Offset and look are passed by value: what a button changes reaches its own face, label and
  // descendants, but not its siblings.
  if ((!o->ActiveSelf() && !branch) || o->IsDestroyed()) return;
  if (o->button) {
    look.disabled = look.disabled || !o->button->interactable;
    // Only the outermost pressed button sinks; a pressed one inside it moves along without adding
    // a second offset.
    if (o->button->pressed && !look.pressed) {
      look.pressed = true;
      // The pressed button and its label sink a little (as far as Pill sinks its face).
      float h = o->rect ? o->rect->height * std::fabs(o->LossyScale().y) : 100;
      // A height of 40 sinks by 40 * 0.15 * 0.6 = 3.6 canvas units; from a height of about 53 on,
      // the cap holds it at 4.8.
      offset.y -= std::min(8.0f, h * 0.15f) * 0.6f;
    }
  }
  if (o->sprite || o->text) {
    Vec3 s = e_->CanvasToScreen(o->Position() + offset);
    Vec3 sc = o->LossyScale();
    float w = (o->rect ? o->rect->width : 100) * sc.x * k_;
    float h = (o->rect ? o->rect->height : 100) * sc.y * k_;
    if (o->sprite) {
      float rot = o->Rotation() * kPi / 180;
      PaintBox f;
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
      f.unit = k_ * std::fabs(sc.y);
      AddFace(o, Drawings::Find(o->sprite->sprite), f, true, clip);
    }
    if (o->text) {
      float px = o->text->fontSize * k_ * std::fabs(sc.y);
      // Without a rect the text gets a zero box, not the 100 by 100 that a face falls back to.
      float bw = o->rect ? std::fabs(w) : 0, bh = o->rect ? std::fabs(h) : 0;
      AddText(o, s.x, s.y, px, bw, bh, look.disabled, true, clip);
    }
  }
  if (o->particles && !o->particles->particles.empty() && !branch) AddParticles(o, true, offset, look.disabled, clip);
  if (o->scroll && o->rect) {
    // The engine places the content (child 0) from the scroll position; here it is clipped to
    // the view's rectangle (within any view it lies in).
    Vec3 c = e_->CanvasToScreen(o->Position() + offset);
    Vec3 sc = o->LossyScale();
    float w = o->rect->width * std::fabs(sc.x) * k_, h = o->rect->height * std::fabs(sc.y) * k_;
    SDL_Rect view = PixelBox(c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2);
    if (clip) {
      SDL_Rect both;
      // Views that do not overlap give an empty clip, not a null one, which would mean no clipping
      // at all. The children are still listed.
      view = SDL_IntersectRect(clip, &view, &both) ? both : SDL_Rect{0, 0, 0, 0};
    }
    // The pointer to the local view is good only during this recursion; each item stores its own
    // copy of the rectangle.
    for (const auto& child : o->Children()) AddUi(child.get(), offset, look, &view, branch);
  } else {
    for (const auto& child : o->Children()) AddUi(child.get(), offset, look, clip, branch);
  }
}

// ---- items ----

bool DisplayList::FlatOverScreen(const Drawing& d, const PaintBox& f) const {
  // A negative inset marks a drawing that never counts as flat, and any rotation rules it out too.
  if (d.flatInset < 0 || f.s != 0 || f.c != 1 || screenW_ <= 0 || screenH_ <= 0) return false;
  // Half the size, less the inset and 2 pixels of margin. With a width of 1100, an inset of 10 and
  // a unit of 2, hw is 528: centred at 500 the face covers a screen 1000 wide, while at 530 its
  // left side starts at 2 and the test fails.
  float hw = std::fabs(f.w) * 0.5f - d.flatInset * f.unit - 2, hh = std::fabs(f.h) * 0.5f - d.flatInset * f.unit - 2;
  return f.cx - hw <= 0 && f.cx + hw >= screenW_ && f.cy - hh <= 0 && f.cy + hh >= screenH_;
}

DrawItem& DisplayList::AddFace(const SceneObject* o, const Drawing* drawing, const PaintBox& f, bool ui,
                               const SDL_Rect* clip) {
  DrawItem& it = items_.emplace_back();
  it.kind = DrawItem::Kind::Face;
  it.ui = ui;
  it.object = o;
  // Four keys are set aside for each object: Id 5 gives 20 for its face, 21 for its text and 22
  // for its particles, so the three are followed separately from draw to draw.
  it.key = o->Id() * 4;
  it.drawing = drawing;
  // Points into the scene object, as do the drawn object and text pointers, so the list must not
  // be used after the object is gone.
  it.name = &o->sprite->sprite;
  it.box = f;
  it.tint = Rgba::From(o->sprite->color);
  it.invisible = PaintsNothing(f, it.tint);
  it.flat = drawing && FlatOverScreen(*drawing, f);
  if (it.flat) {
    // A backdrop over the whole screen looks the same wherever it is: only its colour counts.
    uint64_t h = HashF(HashF(HashF(HashF(HashS(29, *it.name), it.tint.r), it.tint.g), it.tint.b), it.tint.a);
    h = HashF(HashF(h, screenW_), screenH_);
    it.hash = Mix64(h, (f.pressed ? 1u : 0u) | (f.disabled ? 2u : 0u));
  } else {
    it.hash = HashFace(17, *it.name, f, it.tint);
  }
  it.hash = WithClip(it.hash, clip);
  if (clip) {
    it.clipped = true;
    it.clip = *clip;
  }
  return it;
}

void DisplayList::AddText(const SceneObject* o, float cx, float cy, float px, float boxW, float boxH, bool disabled,
                          bool ui, const SDL_Rect* clip) {
  DrawItem& it = items_.emplace_back();
  it.kind = DrawItem::Kind::Text;
  it.ui = ui;
  it.object = o;
  it.key = o->Id() * 4 + 1;
  it.text = &*o->text;
  it.box.cx = cx;
  it.box.cy = cy;
  it.box.w = boxW;
  it.box.h = boxH;
  it.px = px;
  it.disabled = disabled;
  it.hash = WithClip(HashText(19, *o->text, cx, cy, px, boxW, boxH, disabled), clip);
  if (clip) {
    it.clipped = true;
    it.clip = *clip;
  }
}

void DisplayList::AddParticles(const SceneObject* o, bool ui, Vec3 offset, bool disabled, const SDL_Rect* clip) {
  DrawItem& it = items_.emplace_back();
  it.kind = DrawItem::Kind::Particles;
  it.ui = ui;
  it.object = o;
  it.key = o->Id() * 4 + 2;
  it.offset = offset;
  it.disabled = disabled;
  if (clip) {
    it.clipped = true;
    it.clip = *clip;
  }
  // (The emitter's scale sizes its particles, wherever they are.)
  const float sizePx = (ui ? k_ : ppu_) * std::fabs(o->LossyScale().x);
  // Holds what all the particles share, without their positions. Each particle's hash starts from
  // this one, so a new clip, size or rotation changes every note.
  it.hash = HashF(HashF(HashS(Mix64(23, disabled ? 1 : 0), o->particles->kind), o->Rotation()), sizePx);
  it.hash = WithClip(it.hash, clip);
  // An index, not a pointer, because notes_ may move its memory as it grows.
  it.firstNote = static_cast<uint32_t>(notes_.size());
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  uint64_t index = 0;
  for (const Particle& p : o->particles->particles) {
    Vec3 wp = o->TransformPoint(p.position);
    Vec3 at = ui ? e_->CanvasToScreen(wp + offset) : e_->WorldToScreen(wp);
    // Every look stays within twice its size of the particle (smoke swells to 1.7 times).
    float reach = 2 * std::fabs(p.size * sizePx) + 4;
    // Keyed by its place in the list; its look follows the share of its life gone.
    ++index;
    uint64_t h = HashF(HashF(HashF(HashF(HashF(it.hash, at.x), at.y), p.size), p.rotation), p.life);
    h = HashC(HashF(h, p.maxLife), p.color);
    // The index starts at 1, so no particle takes the emitter's own key: the second particle of
    // key 22 gets 2 << 44 | 22. This holds while item keys stay below 2^44.
    notes_.push_back({index << 44 | it.key, h, PixelBox(at.x - reach, at.y - reach, at.x + reach, at.y + reach)});
    // The first particle sets the bounds; starting from the zeros would stretch them to the
    // screen's corner.
    x0 = index == 1 ? at.x - reach : std::min(x0, at.x - reach);
    y0 = index == 1 ? at.y - reach : std::min(y0, at.y - reach);
    x1 = index == 1 ? at.x + reach : std::max(x1, at.x + reach);
    y1 = index == 1 ? at.y + reach : std::max(y1, at.y + reach);
  }
  it.notes = static_cast<uint32_t>(notes_.size()) - it.firstNote;
  it.bounds = PixelBox(x0, y0, x1, y1);
}

// Sums up the whole frame in one number, item by item in painting order. Invisible items are left
// out, so changes to them do not alter it.
uint64_t DisplayList::Signature() const {
  uint64_t h = 1469598103934665603ULL;
  h = Mix64(h, static_cast<uint64_t>(screenW_) << 32 | static_cast<uint32_t>(screenH_));
  for (const DrawItem& it : items_) {
    if (it.invisible) continue;
    h = Mix64(Mix64(h, it.key), it.hash);
    // The emitter's hash has no positions in it, so moving particles show up only through their
    // notes.
    for (uint32_t i = 0; i < it.notes; ++i) h = Mix64(h, notes_[it.firstNote + i].hash);
  }
  return h;
}
