// Draws the scene tree with SDL: the world through the camera, then the interface canvas; sprites
// are the pictures registered by name in Drawings.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Engine.h"

struct SDL_Renderer;

class SceneRenderer final : public Renderer {
 public:
  static constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";

  // Draws into `renderer` (not owned); fonts are DejaVuSans(-Bold).ttf from fontDir.
  explicit SceneRenderer(SDL_Renderer* renderer, std::string fontDir = kDefaultFontDir);
  ~SceneRenderer() override;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears and draws the whole frame; does not present.
  void Draw(Engine& engine) override;

  // Shown wherever neither the world nor the interface draws (the letterbox too).
  Color background = Color::Rgb(36, 46, 58);

  // How many text textures have been rendered since creation, and how many are cached.
  uint64_t TextRenders() const;
  size_t CachedTexts() const;
  bool FontsAvailable() const;
  // How many faces of pictures registered as cacheable have been drawn into a texture for reuse.
  uint64_t FaceRenders() const;
  // Forgets the kept picture of the world's back layer (its texture's contents are lost
  // when the renderer resets its targets).
  void DropPictures();
  // How many times that picture has been drawn.
  uint64_t LayerRenders() const;
  // Triangle batches sent in the last Draw (a cheap gauge of drawing work).
  int LastBatchCalls() const;

  // A hash of everything Draw reads; equal values mean an identical picture.
  static uint64_t Signature(const Engine& engine);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
