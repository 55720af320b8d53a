// The world's still back layer (its farthest faces and texts) kept as one opaque picture and copied whole.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/sdl/Shapes.h"

class BackLayer {
 public:
  explicit BackLayer(SDL_Renderer* renderer) : r_(renderer) {}
  ~BackLayer() { Drop(); }
  BackLayer(const BackLayer&) = delete;
  BackLayer& operator=(const BackLayer&) = delete;

  // True when the layer was copied to the screen. `hash` is of everything the layer shows;
  // the picture is made afresh (by drawContent, drawing into the layer over `bg`) only when
  // the hash held still since the last frame: while the layer moves, the caller draws it
  // piece by piece, which is cheaper than a picture used once.
  bool Draw(sdlgfx::ShapeBatch& batch, uint64_t hash, int w, int h, sdlgfx::Rgba bg,
            const std::function<void()>& drawContent);
  // Copies the picture the last Draw copied once more (a draw painting several parts of the
  // screen); nothing when it has none.
  void CopyAgain();
  // Forgets the picture (a renderer reset loses the contents of target textures).
  void Drop();
  // Once a counted draw, before anything is drawn: a picture that no draw has asked for in
  // kIdleDraws draws goes (a screen's worth of pixels, kept for a world that has since become
  // too small for a layer, or is no longer drawn); it is made afresh when a layer is wanted again.
  void Sweep();
  static constexpr int kIdleDraws = 120;
  // Whether a picture is held.
  bool Kept() const { return layer_ != nullptr; }
  // How many times the picture has been made.
  uint64_t Renders() const { return renders_; }

 private:
  bool Make(sdlgfx::ShapeBatch& batch, int w, int h, sdlgfx::Rgba bg, const std::function<void()>& drawContent);

  SDL_Renderer* r_;
  SDL_Texture* layer_ = nullptr;
  int w_ = 0, h_ = 0;
  bool valid_ = false;
  uint64_t hash_ = 0, lastHash_ = 0;
  uint64_t renders_ = 0;
  int idle_ = 0;  // counted draws since one asked for the layer
};
