// Cacheable faces drawn once into a texture, then only copied (pixel for pixel, scaled or turned).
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
constexpr int kMaxSide = 1024;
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

Uint8 ToAlpha(Rgba tint) { return static_cast<Uint8>(std::lround(std::clamp(tint.a, 0.0f, 1.0f) * 255)); }

// The smallest rectangle holding every pixel of the render target (tw by th) that is not wholly
// see-through; the whole target when it cannot be read back, empty when all of it is clear.
SDL_Rect OpaquePart(SDL_Renderer* r, int tw, int th) {
  std::vector<uint32_t> px(static_cast<size_t>(tw) * static_cast<size_t>(th));
  if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), tw * 4) != 0) return {0, 0, tw, th};
  int x0 = tw, y0 = th, x1 = -1, y1 = -1;
  for (int y = 0; y < th; ++y) {
    const uint32_t* row = px.data() + static_cast<size_t>(y) * static_cast<size_t>(tw);
    int first = 0;
    while (first < tw && (row[first] >> 24) == 0) ++first;
    if (first == tw) continue;
    int last = tw - 1;
    while ((row[last] >> 24) == 0) --last;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  if (x1 < 0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Counts sightings in the same or consecutive draws; a gap starts the count afresh.
template <class E>
void Sight(E& e, uint64_t draw) {
  e.sightings = (e.lastSeen == draw || e.lastSeen + 1 == draw) ? e.sightings + 1 : 1;
  e.lastSeen = draw;
}
}  // namespace

struct FaceCache::Picture {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  int ox = 0, oy = 0;        // the face's centre in the texture
  float boxW = 0, boxH = 0;  // the box it was made for
  size_t* bytes = nullptr;   // the cache's byte count, kept as pictures come and go
  // Its recent turned copies (a turned face mostly keeps its angle and size while it moves,
  // and a few faces of one picture each keep their own angle): one is turned into a texture
  // the second time it is asked for, so a face that turns on every frame makes none.
  struct Turned {
    int w = 0, h = 0;  // the copy's size before turning
    double deg = 0;
    Uint8 alpha = 255;  // put into the turned texture's own alpha (255: the copy's is applied)
    SDL_Texture* texture = nullptr;
    bool counted = false;  // in the cache's byte count
    int tw = 0, th = 0;  // the turned texture
    int px = 0, py = 0;  // the turning centre in it
    // The part of it that is not see-through: the corners a turn leaves empty are neither
    // copied nor counted as painted (the face's repainted rectangle shrinks to its shape).
    SDL_Rect used{0, 0, 0, 0};
    uint64_t lastUse = 0;
  };
  std::vector<Turned> turns;
  // Its kept turned texture for a copy at its own size at that angle and alpha, if there is one.
  const Turned* Kept(double deg, Uint8 alpha) const {
    for (const Turned& t : turns)
      if (t.texture && t.w == w && t.h == h && t.deg == deg && t.alpha == alpha) return &t;
    return nullptr;
  }
  // Turns the picture, at the copy's size and with the alpha the copy keeps, into a texture of
  // its own; false when it cannot be made.
  bool Turn(SDL_Renderer* r_, Turned& t, float scale);
  void Forget(Turned& t) {
    if (!t.texture) return;
    SDL_DestroyTexture(t.texture);
    t.texture = nullptr;
    if (bytes && t.counted) *bytes -= static_cast<size_t>(t.tw) * static_cast<size_t>(t.th) * 4;
    t.counted = false;
  }
  ~Picture() {
    for (Turned& t : turns) Forget(t);
    if (texture) SDL_DestroyTexture(texture);
    if (bytes) *bytes -= static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  }
};

FaceCache::FaceCache(SDL_Renderer* renderer) : r_(renderer), software_(sdlgfx::IsSoftware(renderer)) {}

// Renders the face at the origin on black and on white with a software renderer of its
// own: the two pictures give each pixel's coverage and its colour exactly, which drawing
// onto a transparent texture would not (the blend darkens soft edges there).
FaceCache::PicturePtr FaceCache::Make(sdlgfx::ShapeBatch& batch, PaintBox f, Rgba tint, const DrawShapes& drawShapes) {
  f.cx = f.cy = 0;
  f.c = 1;
  f.s = 0;
  sdlgfx::ShapeBatch shapes(nullptr);
  std::swap(batch, shapes);
  bool drawn = drawShapes(f, tint);
  std::swap(batch, shapes);
  const auto& v = shapes.Vertices();
  if (!drawn || v.empty()) return nullptr;
  float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
  for (const SDL_Vertex& p : v) {
    x0 = std::min(x0, p.position.x);
    y0 = std::min(y0, p.position.y);
    x1 = std::max(x1, p.position.x);
    y1 = std::max(y1, p.position.y);
  }
  int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
  int w = static_cast<int>(std::ceil(x1)) + 1 - ix0, h = static_cast<int>(std::ceil(y1)) + 1 - iy0;
  if (w <= 0 || h <= 0 || w > 2 * kMaxSide || h > 2 * kMaxSide) return nullptr;
  shapes.Offset(static_cast<float>(-ix0), static_cast<float>(-iy0));
  SDL_Surface* on[2] = {SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888),
                        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
  bool ok = on[0] && on[1];
  for (int i = 0; ok && i < 2; ++i) {
    SDL_Renderer* sr = SDL_CreateSoftwareRenderer(on[i]);
    if (!sr) {
      ok = false;
      break;
    }
    SDL_SetRenderDrawBlendMode(sr, SDL_BLENDMODE_BLEND);
    Uint8 bg = i == 0 ? 0 : 255;
    SDL_SetRenderDrawColor(sr, bg, bg, bg, 255);
    SDL_RenderClear(sr);
    shapes.DrawTo(sr);
    SDL_RenderFlush(sr);
    SDL_DestroyRenderer(sr);
  }
  auto pic = std::make_shared<Picture>();
  SDL_Surface* out = ok ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (out) {
    for (int y = 0; y < h; ++y) {
      const auto* b = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(on[0]->pixels) + y * on[0]->pitch);
      const auto* wt = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(on[1]->pixels) + y * on[1]->pitch);
      auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
      for (int x = 0; x < w; ++x) {
        int sum = 0;
        int bc[3];
        for (int c = 0; c < 3; ++c) {
          bc[c] = static_cast<int>(b[x] >> (16 - 8 * c) & 0xff);
          sum += static_cast<int>(wt[x] >> (16 - 8 * c) & 0xff) - bc[c];
        }
        // On white the background shows through by (1 - coverage); on black the colour
        // is premultiplied by the coverage.
        int a = std::clamp(255 - (sum + 1) / 3, 0, 255);
        uint32_t px = 0;
        if (a > 0) {
          px = static_cast<uint32_t>(a) << 24;
          for (int c = 0; c < 3; ++c)
            px |= static_cast<uint32_t>(std::min(255, (bc[c] * 255 + a / 2) / a)) << (16 - 8 * c);
        }
        d[x] = px;
      }
    }
    pic->texture = SDL_CreateTextureFromSurface(r_, out);
    SDL_FreeSurface(out);
  }
  for (SDL_Surface* sf : on)
    if (sf) SDL_FreeSurface(sf);
  if (!pic->texture) return nullptr;
  SDL_SetTextureBlendMode(pic->texture, SDL_BLENDMODE_BLEND);
  pic->w = w;
  pic->h = h;
  pic->ox = -ix0;
  pic->oy = -iy0;
  pic->boxW = f.w;
  pic->boxH = f.h;
  pic->bytes = &bytes_;
  bytes_ += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  ++renders_;
  ++madeThisDraw_;
  return pic;
}

void FaceCache::Copy(Picture& p, const PaintBox& f, float scale, Rgba tint, size_t turnsKept) {
  Uint8 alpha = ToAlpha(tint);
  SDL_SetTextureAlphaMod(p.texture, alpha);
  bool turned = f.s != 0 || f.c != 1;
  if (turned || scale != 1) {
    // SDL turns or scales the whole copy before it clips it: a copy outside the clip
    // rectangle (a partial draw paints a small part of the screen) is not made at all.
    float reach = std::hypot(static_cast<float>(std::max(p.ox, p.w - p.ox)),
                             static_cast<float>(std::max(p.oy, p.h - p.oy))) * scale + 2;
    SDL_Rect clip, box{static_cast<int>(std::floor(f.cx - reach)), static_cast<int>(std::floor(f.cy - reach)),
                       static_cast<int>(std::ceil(2 * reach)) + 1, static_cast<int>(std::ceil(2 * reach)) + 1};
    if (SDL_RenderIsClipEnabled(r_)) {
      SDL_RenderGetClipRect(r_, &clip);
      if (!SDL_HasIntersection(&clip, &box)) return;
    }
  }
  if (turned && software_ && CopyTurned(p, f, scale, alpha, turnsKept)) return;
  if (scale == 1 && !turned) {
    // Whole pixels: the software renderer copies unscaled textures pixel for pixel.
    SDL_Rect dst{static_cast<int>(std::lround(f.cx)) - p.ox, static_cast<int>(std::lround(f.cy)) - p.oy, p.w, p.h};
    SDL_RenderCopy(r_, p.texture, nullptr, &dst);
    return;
  }
  SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
  SDL_FRect dst{f.cx - p.ox * scale, f.cy - p.oy * scale, p.w * scale, p.h * scale};
  SDL_FPoint centre{p.ox * scale, p.oy * scale};
  // The box turns counter-clockwise on screen by atan2(s, c); SDL turns clockwise.
  double deg = turned ? -std::atan2(f.s, f.c) * 180.0 / kPi : 0.0;
  SDL_RenderCopyExF(r_, p.texture, nullptr, &dst, deg, &centre, SDL_FLIP_NONE);
}

// The software renderer turns a texture by scaling and turning a copy of it into new surfaces
// on every copy; a face that keeps its angle and size is turned once into a texture of its own,
// then copied pixel for pixel. A see-through face's turned texture holds its alpha already:
// SDL blends a copy that has an alpha of its own through a far slower path.
bool FaceCache::CopyTurned(Picture& p, const PaintBox& f, float scale, Uint8 alpha, size_t turnsKept) {
  int w = static_cast<int>(p.w * scale), h = static_cast<int>(p.h * scale);
  double deg = -std::atan2(f.s, f.c) * 180.0 / kPi;
  // Particles (one kept copy) are copied with their alpha as they always were.
  const Uint8 baked = turnsKept > 1 ? alpha : 255;
  auto found = std::find_if(p.turns.begin(), p.turns.end(), [&](const Picture::Turned& t) {
    return t.w == w && t.h == h && t.deg == deg && t.alpha == baked;
  });
  Picture::Turned once;
  Picture::Turned* t = nullptr;
  // Only a sighting in an earlier draw counts: a draw painting several rectangles asks for
  // the same copy once for each, and particles of one look ask for it one after another.
  const bool seenBefore = found != p.turns.end() && (found->texture || found->lastUse != draw_);
  if (found != p.turns.end() && !seenBefore) {
    if (baked == 255) return false;
    once = *found;
    t = &once;
  } else if (found == p.turns.end()) {
    // A first sighting: noted, in place of the copy used longest ago once the list is full.
    Picture::Turned* slot = nullptr;
    if (p.turns.size() < turnsKept) {
      slot = &p.turns.emplace_back();
    } else {
      slot = &*std::min_element(p.turns.begin(), p.turns.end(),
                                [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; });
      p.Forget(*slot);
    }
    *slot = Picture::Turned{w, h, deg, baked};
    slot->lastUse = draw_;
    // An opaque face is turned by SDL this once; a see-through one is turned into a texture
    // used once, so that it looks exactly as its kept copy will.
    if (baked == 255) return false;
    once = *slot;
    t = &once;
  } else {
    t = &*found;
    t->lastUse = draw_;
  }
  if (!t->texture && !p.Turn(r_, *t, scale)) return false;
  if (t != &once && !t->counted) {
    bytes_ += static_cast<size_t>(t->tw) * static_cast<size_t>(t->th) * 4;
    t->counted = true;
  }
  SDL_SetTextureAlphaMod(t->texture, static_cast<Uint8>(baked == 255 ? alpha : 255));
  const SDL_Rect& src = t->used;
  SDL_Rect dst{static_cast<int>(std::lround(f.cx)) - t->px + src.x, static_cast<int>(std::lround(f.cy)) - t->py + src.y,
               src.w, src.h};
  if (src.w > 0 && src.h > 0) SDL_RenderCopy(r_, t->texture, &src, &dst);
  if (t == &once) {
    SDL_DestroyTexture(once.texture);
  } else {
    ++turnedCopies_;
  }
  return true;
}

bool FaceCache::Picture::Turn(SDL_Renderer* r_, Turned& t, float scale) {
  Picture& p = *this;
  const int w = t.w, h = t.h;
  const double deg = t.deg;
  if (w < 1 || h < 1) return false;
  // The turned copy's bounds about the turning centre, with a pixel to spare on each side.
  float cx = p.ox * scale, cy = p.oy * scale;
  double rad = deg * kPi / 180.0, c = std::cos(rad), s = std::sin(rad);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int k = 0; k < 4; ++k) {
    double x = (k & 1 ? w : 0) - cx, y = (k & 2 ? h : 0) - cy;
    double rx = x * c - y * s, ry = x * s + y * c;
    x0 = std::min(x0, rx), x1 = std::max(x1, rx), y0 = std::min(y0, ry), y1 = std::max(y1, ry);
  }
  int px = static_cast<int>(std::ceil(-x0)) + 2, py = static_cast<int>(std::ceil(-y0)) + 2;
  int tw = px + static_cast<int>(std::ceil(x1)) + 2, th = py + static_cast<int>(std::ceil(y1)) + 2;
  if (tw > kMaxSide || th > kMaxSide) return false;
  SDL_Texture* tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
  if (!tex) return false;
  SDL_Texture* target = SDL_GetRenderTarget(r_);
  Uint8 cr, cg, cb, ca;
  SDL_GetRenderDrawColor(r_, &cr, &cg, &cb, &ca);
  Uint8 alphaMod = 255;
  SDL_GetTextureAlphaMod(p.texture, &alphaMod);
  bool ok = SDL_SetRenderTarget(r_, tex) == 0;
  if (ok) {
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
    // Copied as it is, its alpha scaled by the one the turned copy keeps.
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(p.texture, t.alpha);
    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    SDL_FRect dst{px - cx, py - cy, static_cast<float>(w), static_cast<float>(h)};
    SDL_FPoint centre{cx, cy};
    ok = SDL_RenderCopyExF(r_, p.texture, nullptr, &dst, deg, &centre, SDL_FLIP_NONE) == 0;
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(p.texture, alphaMod);
    if (ok) t.used = OpaquePart(r_, tw, th);
  }
  SDL_SetRenderTarget(r_, target);
  SDL_SetRenderDrawColor(r_, cr, cg, cb, ca);
  if (!ok) {
    SDL_DestroyTexture(tex);
    return false;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  t.texture = tex;
  t.tw = tw, t.th = th, t.px = px, t.py = py;
  return true;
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
  const Picture& p = *e->picture;
  if (look) {
    // An upright copy is the picture the key names at whole pixels with the copy's alpha; so is
    // a turned one copied from the picture's turned copy for its angle, once there is one.
    *look = 0;
    bool turned = f.s != 0 || f.c != 1;
    double deg = turned ? -std::atan2(f.s, f.c) * 180.0 / kPi : 0.0;
    const Uint8 alpha = ToAlpha(tint);
    bool whole = !turned || (software_ && p.Kept(deg, alpha));
    if (whole) {
      uint64_t h = std::hash<std::string_view>{}(exact);
      uint64_t bits;
      std::memcpy(&bits, &deg, sizeof bits);
      h = (h ^ bits) * 0xff51afd7ed558ccdULL;
      h ^= static_cast<uint64_t>(alpha) * 0x9e3779b97f4a7c15ULL;
      h ^= (static_cast<uint64_t>(static_cast<uint32_t>(std::lround(f.cx))) << 32 |
            static_cast<uint32_t>(std::lround(f.cy))) * 0xc2b2ae3d27d4eb4fULL;
      *look = h | 1;  // never 0
    }
  }
  // A whole-pixel copy lands at the rounded centre; a turned one (turned by SDL or copied from
  // a turned texture, itself placed at the rounded centre) stays inside the turned rectangle.
  // A pixel on each side covers the rounding of either, and of a face drawn as shapes instead.
  constexpr int kSpare = 2;
  int cx = static_cast<int>(std::lround(f.cx)), cy = static_cast<int>(std::lround(f.cy));
  if (f.s == 0 && f.c == 1) {
    out = {cx - p.ox - kSpare, cy - p.oy - kSpare, p.w + 2 * kSpare, p.h + 2 * kSpare};
    return true;
  }
  const Picture::Turned* t = software_ ? p.Kept(-std::atan2(f.s, f.c) * 180.0 / kPi, ToAlpha(tint)) : nullptr;
  if (t) {
    // Copied from its turned texture, at whole pixels: only the part that is not see-through.
    if (t->used.w <= 0 || t->used.h <= 0) {
      out = {cx, cy, 0, 0};
      return true;
    }
    out = {cx - t->px + t->used.x - kSpare, cy - t->py + t->used.y - kSpare, t->used.w + 2 * kSpare,
           t->used.h + 2 * kSpare};
    return true;
  }
  float len = std::hypot(f.c, f.s);
  if (len <= 0) return false;
  float c = f.c / len, s = f.s / len;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int k = 0; k < 4; ++k) {
    float x = static_cast<float>((k & 1 ? p.w : 0) - p.ox), y = static_cast<float>((k & 2 ? p.h : 0) - p.oy);
    // The box turns counter-clockwise on the screen, whose y axis points down.
    float rx = x * c + y * s, ry = y * c - x * s;
    x0 = std::min(x0, rx), x1 = std::max(x1, rx), y0 = std::min(y0, ry), y1 = std::max(y1, ry);
  }
  int ix0 = static_cast<int>(std::floor(x0)) - kSpare - 1, iy0 = static_cast<int>(std::floor(y0)) - kSpare - 1;
  int ix1 = static_cast<int>(std::ceil(x1)) + kSpare + 1, iy1 = static_cast<int>(std::ceil(y1)) + kSpare + 1;
  out = {cx + ix0, cy + iy0, ix1 - ix0, iy1 - iy0};
  return true;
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
    bool small = fam.picture && f.w / fam.picture->boxW > kMaxUpscale;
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
    if (!fam.picture || f.w / fam.picture->boxW > kMaxUpscale) return false;
    batch.Flush();
    // Particles seldom keep an angle: one turned copy, the one asked for last.
    Copy(*fam.picture, f, f.w / fam.picture->boxW, tint, 1);
    return true;
  }
  Entry& e = faces_.Touch(exact, draw);
  if (!again) Sight(e, draw);
  if (!e.picture && !e.failed && e.sightings >= 2 && madeThisDraw_ < kMakesPerDraw)
    MakeExact(batch, e, fam, f, qw, qh, tint, drawShapes);
  if (e.picture) {
    batch.Flush();
    Copy(*e.picture, f, 1, tint, kTurnsKept);
    return true;
  }
  if (e.failed || fam.failed) return false;
  float need = f.w;
  bool small = fam.picture && need / fam.picture->boxW > kMaxUpscale;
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
  if (!fam.picture || need / fam.picture->boxW > kMaxUpscale) return false;
  batch.Flush();
  Copy(*fam.picture, f, need / fam.picture->boxW, tint, kTurnsKept);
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
  if (e.picture && (!fam.picture || fam.picture->boxW < e.picture->boxW)) fam.picture = e.picture;
}

void FaceCache::Sweep(uint64_t draw) {
  draw_ = draw;
  madeThisDraw_ = 0;
  faces_.Sweep(draw);
  families_.Sweep(draw);
  // Over the budget, the longest unused pictures go first (a picture may be held by both).
  if (bytes_ > kByteBudget) faces_.TrimOldest(draw, [&] { return bytes_ > kByteBudget; });
  if (bytes_ > kByteBudget) families_.TrimOldest(draw, [&] { return bytes_ > kByteBudget; });
}
