// A see-through tint laid as copies of a tile of its colour.
#include "engine/sdl/DimTile.h"

#include <cstdint>
#include <vector>

DimTile::~DimTile() {
  if (tile_) SDL_DestroyTexture(tile_);
}

bool DimTile::Cover(SDL_Color c, const SDL_Rect& area) {
  if (!tile_) {
    tile_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    if (!tile_) return false;
    SDL_SetTextureBlendMode(tile_, SDL_BLENDMODE_BLEND);
  }
  if (!filled_ || colour_.r != c.r || colour_.g != c.g || colour_.b != c.b) {
    // Row by row from one row of the colour, so that no tile-sized buffer is left behind.
    std::vector<uint32_t> row(kSide, static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b);
    for (int y = 0; y < kSide; ++y) {
      SDL_Rect line{0, y, kSide, 1};
      if (SDL_UpdateTexture(tile_, &line, row.data(), kSide * 4) != 0) return false;
    }
    colour_ = c;
    filled_ = true;
  }
  SDL_SetTextureAlphaMod(tile_, c.a);
  for (int y = area.y; y < area.y + area.h; y += kSide)
    for (int x = area.x; x < area.x + area.w; x += kSide) {
      SDL_Rect dst{x, y, kSide, kSide};
      SDL_RenderCopy(r_, tile_, nullptr, &dst);
    }
  return true;
}
