// Making and copying the back layer's picture.
#include "engine/sdl/BackLayer.h"

#include <SDL.h>

// Both hashes are kept, so after a drop the next Draw with an unchanged hash makes the picture at
// once.
void BackLayer::Drop() {
  if (layer_) SDL_DestroyTexture(layer_);
  layer_ = nullptr;
  valid_ = false;
  idle_ = 0;
}

void BackLayer::Sweep() {
  // Draw and CopyAgain set the count back to 0; the 121st sweep in a row without either drops the
  // picture.
  if (layer_ && ++idle_ > kIdleDraws) Drop();
}

bool BackLayer::Draw(sdlgfx::ShapeBatch& batch, uint64_t hash, int w, int h, sdlgfx::Rgba bg,
                     const std::function<void()>& drawContent) {
  idle_ = 0;
  // A new hash drawn three frames running: the first returns false and the caller paints, the
  // second makes the picture and copies it, the third only copies.
  if (!(valid_ && hash == hash_)) {
    bool still = hash == lastHash_;
    lastHash_ = hash;
    if (!still || !Make(batch, w, h, bg, drawContent)) return false;
    hash_ = hash;
  }
  SDL_RenderCopy(r_, layer_, nullptr, nullptr);
  return true;
}

void BackLayer::CopyAgain() {
  idle_ = 0;
  if (valid_ && layer_) SDL_RenderCopy(r_, layer_, nullptr, nullptr);
}

bool BackLayer::Make(sdlgfx::ShapeBatch& batch, int w, int h, sdlgfx::Rgba bg,
                     const std::function<void()>& drawContent) {
  if (w <= 0 || h <= 0) return false;
  if (!layer_ || w_ != w || h_ != h) {
    Drop();
    // In the window's own pixel format the copy is a plain one, not a per-pixel conversion.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_Window* window = SDL_RenderGetWindow(r_)) {
      Uint32 own = SDL_GetWindowPixelFormat(window);
      if (own != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(own) == 4) format = own;
    }
    layer_ = SDL_CreateTexture(r_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!layer_ && format != SDL_PIXELFORMAT_ARGB8888)
      layer_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!layer_) return false;
    w_ = w;
    h_ = h;
    // Opaque: copied over whatever is there, without blending a single pixel.
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
  }
  // Cleared before the switch of target: if that fails, neither an outdated picture nor a never
  // painted texture counts as usable.
  valid_ = false;
  // Shapes still waiting belong to the current target and would otherwise land in the layer.
  batch.Flush();
  const sdlgfx::DrawTarget was = sdlgfx::CurrentTarget(r_);
  if (SDL_SetRenderTarget(r_, layer_) != 0) return false;
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_Color c = sdlgfx::ToSdl(bg);
  SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, 255);
  SDL_RenderClear(r_);
  drawContent();
  // The content's last shapes must go out while the layer is still the target.
  batch.Flush();
  sdlgfx::RestoreTarget(r_, was);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  valid_ = true;
  ++renders_;
  return true;
}
