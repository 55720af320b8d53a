// Reading a PNG back as plain RGB pixels (screenshot checks).
#include "engine/sdl/PngImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/DebugLog.h"

// Decodes an image file through SDL_image into tightly packed RGB bytes, which At then indexes by
// coordinates: in an image 10 wide, pixel (2, 1) starts at byte 36.
RgbImage::Px RgbImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  size_t i = (static_cast<size_t>(y) * width + x) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

bool LoadPng(const std::string& path, RgbImage& out) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) {
    DebugLog::Log("Cannot read image " + path + ": " + IMG_GetError());
    return false;
  }
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(s);
  if (!c) {
    DebugLog::Log("Cannot convert image " + path + ": " + SDL_GetError());
    return false;
  }
  // Nothing in `out` is touched before this point, so a failed load leaves the caller's earlier
  // image as it was.
  out.width = c->w;
  out.height = c->h;
  out.rgb.resize(static_cast<size_t>(c->w) * c->h * 3);
  SDL_LockSurface(c);
  // Row by row, since SDL may pad rows: 5 pixels take 15 bytes, but the pitch may be 16.
  for (int y = 0; y < c->h; ++y)
    std::memcpy(out.rgb.data() + static_cast<size_t>(y) * c->w * 3, static_cast<const uint8_t*>(c->pixels) + y * c->pitch,
                static_cast<size_t>(c->w) * 3);
  SDL_UnlockSurface(c);
  SDL_FreeSurface(c);
  return true;
}
