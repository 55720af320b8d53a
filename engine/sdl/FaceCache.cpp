// Which faces are kept as pictures, when each is made, and which picture a face is copied from.
#include "engine/sdl/FaceCache.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

using sdlgfx::Rgba;

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int kMaxSide = FacePicture::kMaxSide;
constexpr long kMaxArea = 800L * 800L;  // a full-window dimmer is drawn as shapes
// A scaled copy may enlarge its picture this much before it looks soft.
constexpr float kMaxUpscale = 1.25f;
// A family's picture is made this much larger than the size it is first needed at, so that a
// face growing in a tween is still copied from it a few frames later.
constexpr float kFamilyHeadroom = 2.0f;
// A family (a face whatever its size) seen in this many draws in a row, always at new sizes, is
// scaling: it gets a picture to be copied scaled.
constexpr int kFamilySightings = 3;
// The sizes a picture for faces of any size is made at.
constexpr float kAnySizeMin = 32, kAnySizeMax = 128;

void AppendInt(std::string& s, int v) {
  char buf[16];
  auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  s.append(buf, end);
}

void AppendHex2(std::string& s, int v) {
  static constexpr char kDigits[] = "0123456789abcdef";
  s += kDigits[(v >> 4) & 15];
  s += kDigits[v & 15];
}

// Counts sightings in the same or consecutive draws; a gap starts the count afresh.
template <class E>
void Sight(E& e, uint64_t draw) {
  e.sightings = (e.lastSeen == draw || e.lastSeen + 1 == draw) ? e.sightings + 1 : 1;
  e.lastSeen = draw;
}
}  // namespace

FaceCache::FaceCache(SDL_Renderer* renderer) : shared_(std::make_unique<FacePicture::Shared>()) {
  shared_->renderer = renderer;
  shared_->software = sdlgfx::IsSoftware(renderer);
}

FaceCache::PicturePtr FaceCache::Make(sdlgfx::ShapeBatch& batch, const PaintBox& box, Rgba tint,
                                      const DrawShapes& drawShapes) {
  PicturePtr made = FacePicture::Make(*shared_, batch, box, tint, drawShapes);
  if (made) {
    ++renders_;
    ++madeThisDraw_;
  }
  return made;
}

bool FaceCache::Draw(sdlgfx::ShapeBatch& batch, const std::string& name, const PaintBox& f, Rgba tint, uint64_t draw,
                     const DrawShapes& drawShapes, bool again) {
  return DrawFace(batch, name, f, tint, draw, drawShapes, false, again);
}

bool FaceCache::DrawAnySize(sdlgfx::ShapeBatch& batch, const std::string& name, const PaintBox& f, Rgba tint,
                            uint64_t draw, const DrawShapes& drawShapes) {
  return DrawFace(batch, name, f, tint, draw, drawShapes, true, false);
}

bool FaceCache::Keys(const std::string& name, const PaintBox& f, Rgba tint, bool anySize, std::string& family,
                     std::string& exact, int& qw, int& qh) {
  if (f.w <= 0 || f.h <= 0) return false;
  qw = static_cast<int>(std::lround(f.w));
  qh = static_cast<int>(std::lround(f.h));
  if (qw < 2 || qh < 2 || qw > kMaxSide || qh > kMaxSide || static_cast<long>(qw) * qh > kMaxArea) return false;
  tint.a = 1;
  SDL_Color c = sdlgfx::ToSdl(tint);
  int flags = (f.pressed ? 1 : 0) | (f.disabled ? 2 : 0);
  // Everything that shapes the face but its size: the proportions and the design unit's share.
  int aspect = static_cast<int>(std::lround(std::log2(f.w / f.h) * 32));
  // (Faces of any size, particles, are drawn in proportion to their size alone.)
  int unitShare = anySize ? 0 : static_cast<int>(std::lround(std::log2(std::max(1e-4f, f.unit) / f.h) * 32));
  // Built in place (a draw makes a pair of keys for every face and particle): the name, the
  // family's numbers and colour in hex, then for the exact key the size and the unit.
  family.reserve(name.size() + 48);
  family.assign(name);
  for (int v : {aspect, unitShare, flags}) {
    family += '|';
    AppendInt(family, v);
  }
  family += '|';
  for (int v : {static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b)}) AppendHex2(family, v);
  exact.assign(family);
  for (int v : {qw, qh, static_cast<int>(std::lround(f.unit * 64))}) {
    exact += '|';
    AppendInt(exact, v);
  }
  return true;
}

bool FaceCache::Extent(const std::string& name, const PaintBox& f, Rgba tint, SDL_Rect& out, uint64_t* look) const {
  std::string family, exact;
  int qw = 0, qh = 0;
  if (!Keys(name, f, tint, false, family, exact, qw, qh)) return false;
  const Entry* e = faces_.Peek(exact);
  if (!e || !e->picture) return false;
  bool whole = false;
  if (!e->picture->Lands(f, tint, out, whole)) return false;
  if (look) {
    // The picture the key names, at whole pixels, with the copy's alpha and angle.
    *look = 0;
    if (whole) {
      double deg = f.s != 0 || f.c != 1 ? -std::atan2(f.s, f.c) * 180.0 / kPi : 0.0;
      uint64_t h = std::hash<std::string_view>{}(exact);
      uint64_t bits;
      std::memcpy(&bits, &deg, sizeof bits);
      h = (h ^ bits) * 0xff51afd7ed558ccdULL;
      h ^= static_cast<uint64_t>(FacePicture::Alpha(tint)) * 0x9e3779b97f4a7c15ULL;
      h ^= (static_cast<uint64_t>(static_cast<uint32_t>(std::lround(f.cx))) << 32 |
            static_cast<uint32_t>(std::lround(f.cy))) * 0xc2b2ae3d27d4eb4fULL;
      *look = h | 1;  // never 0
    }
  }
  return true;
}

bool FaceCache::Covers(const std::string& name, const PaintBox& f, Rgba tint, SDL_Rect& out) const {
  std::string family, exact;
  int qw = 0, qh = 0;
  if (!Keys(name, f, tint, false, family, exact, qw, qh)) return false;
  const Entry* e = faces_.Peek(exact);
  return e && e->picture && e->picture->Covers(f, tint, out);
}

bool FaceCache::DrawFace(sdlgfx::ShapeBatch& batch, const std::string& name, const PaintBox& f, Rgba tint,
                         uint64_t draw, const DrawShapes& drawShapes, bool anySize, bool again) {
  std::string family, exact;
  int qw = 0, qh = 0;
  if (!Keys(name, f, tint, anySize, family, exact, qw, qh)) return false;
  // The picture is made opaque; the tint's alpha is the copy's.
  Rgba solid = tint;
  solid.a = 1;
  Entry& fam = families_.Touch(family, draw);
  if (!again) Sight(fam, draw);
  if (anySize) {
    if (fam.failed) return false;
    // A larger one than the picture serves replaces it (the others are then copied smaller);
    // until then the picture stays for the faces it serves.
    bool small = fam.picture && f.w / fam.picture->BoxWidth() > kMaxUpscale;
    if ((!fam.picture || small) && madeThisDraw_ < kMakesPerDraw) {
      // Twice the first size seen, within bounds: most of a kind's sizes are copied smaller.
      float k = std::clamp(2 * f.w, kAnySizeMin, kAnySizeMax) / f.w;
      PaintBox big = f;
      big.w = f.w * k;
      big.h = f.h * k;
      big.unit = f.unit * k;
      if (PicturePtr made = Make(batch, big, solid, drawShapes)) fam.picture = std::move(made);
      else fam.failed = !fam.picture;
    }
    if (!fam.picture || f.w / fam.picture->BoxWidth() > kMaxUpscale) return false;
    batch.Flush();
    // Particles seldom keep an angle: one turned copy, the one asked for last.
    fam.picture->Copy(f, f.w / fam.picture->BoxWidth(), tint, 1);
    return true;
  }
  Entry& e = faces_.Touch(exact, draw);
  if (!again) Sight(e, draw);
  if (!e.picture && !e.failed && e.sightings >= 2 && madeThisDraw_ < kMakesPerDraw)
    MakeExact(batch, e, fam, f, qw, qh, tint, drawShapes);
  if (e.picture) {
    batch.Flush();
    e.picture->Copy(f, 1, tint, kTurnsKept);
    return true;
  }
  if (e.failed || fam.failed) return false;
  float need = f.w;
  bool small = fam.picture && need / fam.picture->BoxWidth() > kMaxUpscale;
  if ((!fam.picture || small) && fam.sightings >= kFamilySightings && madeThisDraw_ < kMakesPerDraw) {
    float k = kFamilyHeadroom;
    k = std::min({k, kMaxSide / f.w, kMaxSide / f.h, std::sqrt(static_cast<float>(kMaxArea) / (f.w * f.h))});
    PaintBox big = f;
    big.w = f.w * k;
    big.h = f.h * k;
    big.unit = f.unit * k;
    if (PicturePtr made = Make(batch, big, solid, drawShapes)) fam.picture = std::move(made);
    else fam.failed = !fam.picture;
  }
  if (!fam.picture || need / fam.picture->BoxWidth() > kMaxUpscale) return false;
  batch.Flush();
  fam.picture->Copy(f, need / fam.picture->BoxWidth(), tint, kTurnsKept);
  return true;
}

Prepared FaceCache::Prepare(sdlgfx::ShapeBatch& batch, const std::string& name, const PaintBox& f, Rgba tint,
                            uint64_t draw, const DrawShapes& drawShapes, bool mayMake) {
  std::string family, exact;
  int qw = 0, qh = 0;
  if (!Keys(name, f, tint, false, family, exact, qw, qh)) return Prepared::Held;  // never kept
  if (Entry* held = faces_.Find(exact, draw); held && (held->picture || held->failed)) return Prepared::Held;
  if (!mayMake) return Prepared::Later;
  MakeExact(batch, faces_.Touch(exact, draw), families_.Touch(family, draw), f, qw, qh, tint, drawShapes);
  return Prepared::Made;
}

void FaceCache::MakeExact(sdlgfx::ShapeBatch& batch, Entry& e, Entry& fam, const PaintBox& f, int qw, int qh, Rgba tint,
                          const DrawShapes& drawShapes) {
  // The picture is made opaque, at the face's size in whole pixels; the tint's alpha is the copy's.
  tint.a = 1;
  PaintBox sized = f;
  sized.w = static_cast<float>(qw);
  sized.h = static_cast<float>(qh);
  e.picture = Make(batch, sized, tint, drawShapes);
  // A face that cannot be kept (it draws a text) is never tried again at any size.
  e.failed = fam.failed = !e.picture;
  if (e.picture && (!fam.picture || fam.picture->BoxWidth() < e.picture->BoxWidth())) fam.picture = e.picture;
}

void FaceCache::Sweep(uint64_t draw) {
  shared_->draw = draw;
  madeThisDraw_ = 0;
  faces_.Sweep(draw);
  families_.Sweep(draw);
  // Over the budget, the longest unused pictures go first (a picture may be held by both).
  if (shared_->bytes > kByteBudget) faces_.TrimOldest(draw, [&] { return shared_->bytes > kByteBudget; });
  if (shared_->bytes > kByteBudget) families_.TrimOldest(draw, [&] { return shared_->bytes > kByteBudget; });
}
