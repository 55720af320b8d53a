// Making a face's picture from its shapes, and copying it: pixel for pixel, scaled, turned.
#include "engine/sdl/FacePicture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

using sdlgfx::Rgba;

namespace {

constexpr float kPi = 3.14159265358979f;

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

// The largest rectangle of wholly opaque pixels holding (cx, cy) that is found row by row:
// each row's opaque run through cx, the rows above and below taken while they widen the area.
SDL_Rect OpaqueMiddle(const SDL_Surface* s, int cx, int cy) {
  const int w = s->w, h = s->h;
  if (cx < 0 || cy < 0 || cx >= w || cy >= h) return {0, 0, 0, 0};
  auto row = [&](int y) { return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch); };
  std::vector<int> left(h, 0), right(h, -1);  // the run [left, right] through cx; empty when right < left
  for (int y = 0; y < h; ++y) {
    const uint32_t* r = row(y);
    if ((r[cx] >> 24) != 255) continue;
    int l = cx, rr = cx;
    while (l > 0 && (r[l - 1] >> 24) == 255) --l;
    while (rr + 1 < w && (r[rr + 1] >> 24) == 255) ++rr;
    left[y] = l;
    right[y] = rr;
  }
  SDL_Rect best{0, 0, 0, 0};
  long bestArea = 0;
  int topL = 0, topR = w;
  for (int top = cy; top >= 0 && right[top] >= left[top]; --top) {
    topL = std::max(topL, left[top]);
    topR = std::min(topR, right[top]);
    int l = topL, r = topR;
    for (int bottom = cy; bottom < h && right[bottom] >= left[bottom]; ++bottom) {
      l = std::max(l, left[bottom]);
      r = std::min(r, right[bottom]);
      long area = static_cast<long>(r - l + 1) * (bottom - top + 1);
      if (r >= l && area > bestArea) {
        bestArea = area;
        best = {l, top, r - l + 1, bottom - top + 1};
      }
    }
  }
  return best;
}

}  // namespace

uint8_t FacePicture::Alpha(Rgba tint) { return static_cast<uint8_t>(std::lround(std::clamp(tint.a, 0.0f, 1.0f) * 255)); }

// Renders the face at the origin on black and on white with a software renderer of its own:
// the two pictures give each pixel's coverage and its colour exactly, which drawing onto a
// transparent texture would not (the blend darkens soft edges there).
std::unique_ptr<FacePicture> FacePicture::Make(Shared& shared, sdlgfx::ShapeBatch& batch, PaintBox f, Rgba tint,
                                               const DrawShapes& drawShapes) {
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
  std::unique_ptr<FacePicture> pic(new FacePicture());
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
    pic->opaque_ = OpaqueMiddle(out, -ix0, -iy0);
    pic->texture_ = SDL_CreateTextureFromSurface(shared.renderer, out);
    SDL_FreeSurface(out);
  }
  for (SDL_Surface* sf : on)
    if (sf) SDL_FreeSurface(sf);
  if (!pic->texture_) return nullptr;
  SDL_SetTextureBlendMode(pic->texture_, SDL_BLENDMODE_BLEND);
  pic->w_ = w;
  pic->h_ = h;
  pic->ox_ = -ix0;
  pic->oy_ = -iy0;
  pic->boxW_ = f.w;
  pic->boxH_ = f.h;
  pic->shared_ = &shared;
  shared.bytes += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  return pic;
}

FacePicture::~FacePicture() {
  for (Turned& t : turns_) Forget(t);
  if (texture_) SDL_DestroyTexture(texture_);
  if (shared_) shared_->bytes -= static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4;
}

void FacePicture::Forget(Turned& t) {
  if (!t.texture) return;
  SDL_DestroyTexture(t.texture);
  t.texture = nullptr;
  if (t.counted) shared_->bytes -= static_cast<size_t>(t.tw) * static_cast<size_t>(t.th) * 4;
  t.counted = false;
}

const FacePicture::Turned* FacePicture::Kept(double deg, uint8_t alpha) const {
  for (const Turned& t : turns_)
    if (t.texture && t.w == w_ && t.h == h_ && t.deg == deg && t.alpha == alpha) return &t;
  return nullptr;
}

bool FacePicture::Lands(const PaintBox& f, Rgba tint, SDL_Rect& out, bool& whole) const {
  const bool turned = f.s != 0 || f.c != 1;
  const Turned* kept = turned && shared_->software ? Kept(-std::atan2(f.s, f.c) * 180.0 / kPi, Alpha(tint)) : nullptr;
  // An upright copy is the picture at whole pixels; so is a turned one copied from the
  // picture's turned copy for its angle, once there is one.
  whole = !turned || kept;
  // A whole-pixel copy lands at the rounded centre; a turned one (turned by SDL or copied from
  // a turned texture, itself placed at the rounded centre) stays inside the turned rectangle.
  // A pixel on each side covers the rounding of either, and of a face drawn as shapes instead.
  constexpr int kSpare = 2;
  int cx = static_cast<int>(std::lround(f.cx)), cy = static_cast<int>(std::lround(f.cy));
  if (!turned) {
    out = {cx - ox_ - kSpare, cy - oy_ - kSpare, w_ + 2 * kSpare, h_ + 2 * kSpare};
    return true;
  }
  if (kept) {
    // Copied from its turned texture, at whole pixels: only the part that is not see-through.
    if (kept->used.w <= 0 || kept->used.h <= 0) {
      out = {cx, cy, 0, 0};
      return true;
    }
    out = {cx - kept->px + kept->used.x - kSpare, cy - kept->py + kept->used.y - kSpare, kept->used.w + 2 * kSpare,
           kept->used.h + 2 * kSpare};
    return true;
  }
  float len = std::hypot(f.c, f.s);
  if (len <= 0) return false;
  float c = f.c / len, s = f.s / len;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int k = 0; k < 4; ++k) {
    float x = static_cast<float>((k & 1 ? w_ : 0) - ox_), y = static_cast<float>((k & 2 ? h_ : 0) - oy_);
    // The box turns counter-clockwise on the screen, whose y axis points down.
    float rx = x * c + y * s, ry = y * c - x * s;
    x0 = std::min(x0, rx), x1 = std::max(x1, rx), y0 = std::min(y0, ry), y1 = std::max(y1, ry);
  }
  int ix0 = static_cast<int>(std::floor(x0)) - kSpare - 1, iy0 = static_cast<int>(std::floor(y0)) - kSpare - 1;
  int ix1 = static_cast<int>(std::ceil(x1)) + kSpare + 1, iy1 = static_cast<int>(std::ceil(y1)) + kSpare + 1;
  out = {cx + ix0, cy + iy0, ix1 - ix0, iy1 - iy0};
  return true;
}

bool FacePicture::Covers(const PaintBox& f, Rgba tint, SDL_Rect& out) const {
  if (f.s != 0 || f.c != 1 || Alpha(tint) != 255 || opaque_.w <= 0 || opaque_.h <= 0) return false;
  // Where Copy puts a copy at the picture's own size.
  out = {static_cast<int>(std::lround(f.cx)) - ox_ + opaque_.x, static_cast<int>(std::lround(f.cy)) - oy_ + opaque_.y,
         opaque_.w, opaque_.h};
  return true;
}

void FacePicture::Copy(const PaintBox& f, float scale, Rgba tint, size_t turnsKept) {
  SDL_Renderer* r = shared_->renderer;
  Uint8 alpha = Alpha(tint);
  SDL_SetTextureAlphaMod(texture_, alpha);
  bool turned = f.s != 0 || f.c != 1;
  if (turned || scale != 1) {
    // SDL turns or scales the whole copy before it clips it: a copy outside the clip
    // rectangle (a partial draw paints a small part of the screen) is not made at all.
    float reach = std::hypot(static_cast<float>(std::max(ox_, w_ - ox_)), static_cast<float>(std::max(oy_, h_ - oy_))) *
                      scale + 2;
    SDL_Rect clip, box{static_cast<int>(std::floor(f.cx - reach)), static_cast<int>(std::floor(f.cy - reach)),
                       static_cast<int>(std::ceil(2 * reach)) + 1, static_cast<int>(std::ceil(2 * reach)) + 1};
    if (SDL_RenderIsClipEnabled(r)) {
      SDL_RenderGetClipRect(r, &clip);
      if (!SDL_HasIntersection(&clip, &box)) return;
    }
  }
  if (turned && shared_->software && CopyTurned(f, scale, alpha, turnsKept)) return;
  if (scale == 1 && !turned) {
    // Whole pixels: the software renderer copies unscaled textures pixel for pixel.
    SDL_Rect dst{static_cast<int>(std::lround(f.cx)) - ox_, static_cast<int>(std::lround(f.cy)) - oy_, w_, h_};
    SDL_RenderCopy(r, texture_, nullptr, &dst);
    return;
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
  SDL_FRect dst{f.cx - ox_ * scale, f.cy - oy_ * scale, w_ * scale, h_ * scale};
  SDL_FPoint centre{ox_ * scale, oy_ * scale};
  // The box turns counter-clockwise on screen by atan2(s, c); SDL turns clockwise.
  double deg = turned ? -std::atan2(f.s, f.c) * 180.0 / kPi : 0.0;
  SDL_RenderCopyExF(r, texture_, nullptr, &dst, deg, &centre, SDL_FLIP_NONE);
}

// The software renderer turns a texture by scaling and turning a copy of it into new surfaces
// on every copy; a face that keeps its angle and size is turned once into a texture of its own,
// then copied pixel for pixel. A see-through face's turned texture holds its alpha already:
// SDL blends a copy that has an alpha of its own through a far slower path.
bool FacePicture::CopyTurned(const PaintBox& f, float scale, Uint8 alpha, size_t turnsKept) {
  int w = static_cast<int>(w_ * scale), h = static_cast<int>(h_ * scale);
  double deg = -std::atan2(f.s, f.c) * 180.0 / kPi;
  // Particles (one kept copy) are copied with their alpha as they always were.
  const Uint8 baked = turnsKept > 1 ? alpha : 255;
  auto found = std::find_if(turns_.begin(), turns_.end(),
                            [&](const Turned& t) { return t.w == w && t.h == h && t.deg == deg && t.alpha == baked; });
  Turned once;
  Turned* t = nullptr;
  // Only a sighting in an earlier draw counts: a draw painting several rectangles asks for
  // the same copy once for each, and particles of one look ask for it one after another.
  const bool seenBefore = found != turns_.end() && (found->texture || found->lastUse != shared_->draw);
  if (found != turns_.end() && !seenBefore) {
    if (baked == 255) return false;
    once = *found;
    t = &once;
  } else if (found == turns_.end()) {
    // A first sighting: noted, in place of the copy used longest ago once the list is full.
    Turned* slot = nullptr;
    if (turns_.size() < turnsKept) {
      slot = &turns_.emplace_back();
    } else {
      slot = &*std::min_element(turns_.begin(), turns_.end(),
                                [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; });
      Forget(*slot);
    }
    *slot = Turned{w, h, deg, baked};
    slot->lastUse = shared_->draw;
    // An opaque face is turned by SDL this once; a see-through one is turned into a texture
    // used once, so that it looks exactly as its kept copy will.
    if (baked == 255) return false;
    once = *slot;
    t = &once;
  } else {
    t = &*found;
    t->lastUse = shared_->draw;
  }
  if (!t->texture && !Turn(*t, scale)) return false;
  if (t != &once && !t->counted) {
    shared_->bytes += static_cast<size_t>(t->tw) * static_cast<size_t>(t->th) * 4;
    t->counted = true;
  }
  SDL_SetTextureAlphaMod(t->texture, static_cast<Uint8>(baked == 255 ? alpha : 255));
  const SDL_Rect& src = t->used;
  SDL_Rect dst{static_cast<int>(std::lround(f.cx)) - t->px + src.x, static_cast<int>(std::lround(f.cy)) - t->py + src.y,
               src.w, src.h};
  if (src.w > 0 && src.h > 0) SDL_RenderCopy(shared_->renderer, t->texture, &src, &dst);
  if (t == &once) {
    SDL_DestroyTexture(once.texture);
  } else {
    ++shared_->turnedCopies;
  }
  return true;
}

bool FacePicture::Turn(Turned& t, float scale) {
  SDL_Renderer* r = shared_->renderer;
  const int w = t.w, h = t.h;
  const double deg = t.deg;
  if (w < 1 || h < 1) return false;
  // The turned copy's bounds about the turning centre, with a pixel to spare on each side.
  float cx = ox_ * scale, cy = oy_ * scale;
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
  SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
  if (!tex) return false;
  const sdlgfx::DrawTarget target = sdlgfx::CurrentTarget(r);
  Uint8 cr, cg, cb, ca;
  SDL_GetRenderDrawColor(r, &cr, &cg, &cb, &ca);
  Uint8 alphaMod = 255;
  SDL_GetTextureAlphaMod(texture_, &alphaMod);
  bool ok = SDL_SetRenderTarget(r, tex) == 0;
  if (ok) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    // Copied as it is, its alpha scaled by the one the turned copy keeps.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(texture_, t.alpha);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    SDL_FRect dst{px - cx, py - cy, static_cast<float>(w), static_cast<float>(h)};
    SDL_FPoint centre{cx, cy};
    ok = SDL_RenderCopyExF(r, texture_, nullptr, &dst, deg, &centre, SDL_FLIP_NONE) == 0;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(texture_, alphaMod);
    if (ok) t.used = OpaquePart(r, tw, th);
  }
  sdlgfx::RestoreTarget(r, target);
  SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
  if (!ok) {
    SDL_DestroyTexture(tex);
    return false;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  t.texture = tex;
  t.tw = tw, t.th = th, t.px = px, t.py = py;
  return true;
}
