// The window's picture kept in a render-target texture.
#include "engine/sdl/FrameTexture.h"

#include <SDL.h>

#include <string>

#include "platform/DebugLog.h"

// Bind starts a draw and Show ends it: in between, the scene goes into one texture of the window's
// pixel size, remade when that size changes. When the texture cannot be made or bound, drawing
// falls back to the window itself and Bind asks for a whole repaint.
FrameTexture::FrameTexture(SDL_Renderer* renderer) : r_(renderer) {}

FrameTexture::~FrameTexture() {
  if (texture_) SDL_DestroyTexture(texture_);
}

void FrameTexture::Drop() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  failed_ = false;
}

bool FrameTexture::Bind() {
  // While a texture is the target, SDL reports its size as the output size, so a resized window
  // would go unnoticed.
  if (SDL_GetRenderTarget(r_)) SDL_SetRenderTarget(r_, nullptr);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0) return true;
  bool fresh = false;
  if (!texture_ || w != w_ || h != h_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    if (failed_ && w == w_ && h == h_) return true;
    // Stored before the attempt, so a failure counts for this size: later calls give up early
    // until the size changes or Drop clears failed_.
    w_ = w;
    h_ = h;
    // In the window's own pixel format the copy to the back buffer converts nothing.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_Window* window = SDL_RenderGetWindow(r_)) {
      Uint32 own = SDL_GetWindowPixelFormat(window);
      if (own != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(own) == 4) format = own;
    }
    texture_ = SDL_CreateTexture(r_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!texture_ && format != SDL_PIXELFORMAT_ARGB8888)
      texture_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    failed_ = texture_ == nullptr;
    if (failed_) {
      DebugLog::Log(std::string("Cannot keep the window's picture in a texture (") + SDL_GetError() +
                    "); every frame is drawn whole");
      return true;
    }
    // Copied over the back buffer as it is, pixel for pixel.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    fresh = true;
  }
  if (SDL_SetRenderTarget(r_, texture_) != 0) {
    DebugLog::Log(std::string("Cannot draw into the window's kept picture: ") + SDL_GetError());
    // This leaves failed_ false, so the next Bind tries a new texture even at the same size.
    Drop();
    return true;
  }
  return fresh;
}

void FrameTexture::Unbind() {
  if (SDL_GetRenderTarget(r_)) SDL_SetRenderTarget(r_, nullptr);
}

void FrameTexture::Show() {
  Unbind();
  if (texture_) {
    // A clip rectangle still set on the window would cut the copy short.
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_RenderCopy(r_, texture_, nullptr, nullptr);
  }
  SDL_RenderPresent(r_);
}
