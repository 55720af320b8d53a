// A see-through tint over a rectangle (the dimmer under a dialog) laid as copies of a small
// tile of its colour with no alpha of its own: the software renderer blends those with one
// alpha for every pixel, several times faster than it blends a filled rectangle, which
// matters when the whole screen is repainted under moving coins and confetti.
#pragma once
#include <SDL.h>

class DimTile {
 public:
  static constexpr int kSide = 128;

  explicit DimTile(SDL_Renderer* renderer) : r_(renderer) {}
  ~DimTile();
  DimTile(const DimTile&) = delete;
  DimTile& operator=(const DimTile&) = delete;

  // Blends colour `c` (its alpha included) over `area`; false when the tile cannot be made,
  // and the caller fills the area itself.
  bool Cover(SDL_Color c, const SDL_Rect& area);

 private:
  SDL_Renderer* r_;
  SDL_Texture* tile_ = nullptr;
  bool filled_ = false;
  SDL_Color colour_{0, 0, 0, 0};
};
