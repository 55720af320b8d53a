// Cacheable faces drawn once per size and colour into a texture, then only copied.
#include "engine/sdl/FaceCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using sdlgfx::Rgba;

void FaceCache::Release::operator()(Entry& e) const {
  if (e.texture) SDL_DestroyTexture(e.texture);
  e.texture = nullptr;
}

// Renders the face at the origin on black and on white with a software renderer of its
// own: the two pictures give each pixel's coverage and its colour exactly, which drawing
// onto a transparent texture would not (the blend darkens soft edges there).
bool FaceCache::Make(sdlgfx::ShapeBatch& batch, PaintBox f, const DrawShapes& drawShapes, Entry& entry) {
  f.cx = f.cy = 0;
  f.c = 1;
  f.s = 0;
  sdlgfx::ShapeBatch shapes(nullptr);
  std::swap(batch, shapes);
  bool drawn = drawShapes(f);
  std::swap(batch, shapes);
  const auto& v = shapes.Vertices();
  if (!drawn || v.empty()) return false;
  float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
  for (const SDL_Vertex& p : v) {
    x0 = std::min(x0, p.position.x);
    y0 = std::min(y0, p.position.y);
    x1 = std::max(x1, p.position.x);
    y1 = std::max(y1, p.position.y);
  }
  int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
  int w = static_cast<int>(std::ceil(x1)) + 1 - ix0, h = static_cast<int>(std::ceil(y1)) + 1 - iy0;
  if (w <= 0 || h <= 0 || w > 2048 || h > 2048) return false;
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
    entry.texture = SDL_CreateTextureFromSurface(r_, out);
    SDL_FreeSurface(out);
  }
  for (SDL_Surface* sf : on)
    if (sf) SDL_FreeSurface(sf);
  if (!entry.texture) return false;
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  entry.w = w;
  entry.h = h;
  entry.ox = -ix0;
  entry.oy = -iy0;
  ++renders_;
  return true;
}

// True when the face was copied from the cache. Only unrotated faces of a size seen at
// least twice are cached: a size seen once is most likely a frame of a scaling tween.
bool FaceCache::Draw(sdlgfx::ShapeBatch& batch, const std::string& name, const PaintBox& f, Rgba tint, uint64_t draw,
                     const DrawShapes& drawShapes) {
  if (f.s != 0 || f.c != 1 || f.w <= 0 || f.h <= 0) return false;
  int qw = static_cast<int>(std::lround(f.w)), qh = static_cast<int>(std::lround(f.h));
  if (qw < 4 || qh < 4 || qw > 1024 || qh > 1024) return false;
  SDL_Color c = sdlgfx::ToSdl(tint);
  char key[96];
  std::snprintf(key, sizeof key, "%s|%d|%d|%02x%02x%02x%02x", name.c_str(), qw, qh, c.r, c.g, c.b, c.a);
  Entry& entry = faces_.Touch(key, draw);
  if (!entry.texture) {
    if (entry.failed || ++entry.sightings < 2) return false;
    PaintBox sized = f;
    sized.w = static_cast<float>(qw);
    sized.h = static_cast<float>(qh);
    if (!Make(batch, sized, drawShapes, entry)) {
      entry.failed = true;
      return false;
    }
  }
  batch.Flush();
  // Whole pixels: the software renderer copies unscaled textures pixel for pixel.
  SDL_Rect dst{static_cast<int>(std::lround(f.cx)) - entry.ox, static_cast<int>(std::lround(f.cy)) - entry.oy,
               entry.w, entry.h};
  SDL_RenderCopy(r_, entry.texture, nullptr, &dst);
  return true;
}
