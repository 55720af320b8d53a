// Draws the scene with SDL: the world through the camera, then the interface canvas; sprites are
// the pictures registered by name in Drawings. Each frame the scene becomes one display list,
// which says what changed since the last frame, gives the signature and is painted, clipped to
// each changed rectangle.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"

#include <SDL_rect.h>

struct SDL_Renderer;

class SceneRenderer final : public Renderer {
 public:
  static constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";

  // Draws into `renderer` (not owned); fonts are DejaVuSans(-Bold).ttf from fontDir.
  explicit SceneRenderer(SDL_Renderer* renderer, std::string fontDir = kDefaultFontDir);
  ~SceneRenderer() override;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws the frame; does not present. While the screen keeps its picture (SetKeepsPicture),
  // only the rectangles that changed since the last draw are painted, and a draw that finds
  // nothing changed paints nothing (LastDrawWasPartial with no PaintedRects).
  void Draw(Engine& engine) override;
  // Draw in two steps, for a caller that draws only when the picture would differ: Compose
  // makes the frame's display list and gives its signature (see Signature); DrawComposed then
  // draws that list, before anything in the scene changes. Draw is the two together.
  uint64_t Compose(Engine& engine);
  void DrawComposed();
  // The signature of the list the last Compose made.
  uint64_t LastSignature() const;
  // Queues the branch; each draw then makes the pictures of one queued branch (as far as the
  // face cache's budget for a draw goes), ignoring that it is hidden. Its texts are kept for a
  // while even unused.
  void Prepare(SceneObject& o) override;
  // Branches still queued.
  size_t PreparesPending() const;

  // True when what the last draw left on the screen is still there at the next one (the
  // software renderer draws into the window's own pixels): draws then repaint only what
  // changed. Off by default: an accelerated renderer's back buffer is undefined after a present.
  void SetKeepsPicture(bool keeps);
  bool KeepsPicture() const;
  // The next draw paints the whole screen (after an expose, a resize, a lost picture).
  void RedrawAll();
  // The rectangles the last draw painted (the whole screen for a full draw, none when nothing
  // changed), the smallest rectangle holding them, whether that draw built on the one before,
  // and how many draws have been partial.
  const std::vector<SDL_Rect>& PaintedRects() const;
  SDL_Rect LastPainted() const;
  bool LastDrawWasPartial() const;
  uint64_t PartialDraws() const;

  // Shown wherever neither the world nor the interface draws (the letterbox too).
  Color background = Color::Rgb(36, 46, 58);

  // How many text textures have been rendered since creation, and how many are cached.
  uint64_t TextRenders() const;
  size_t CachedTexts() const;
  bool FontsAvailable() const;
  // How many faces of pictures registered as cacheable have been drawn into a texture for reuse.
  uint64_t FaceRenders() const;
  // How many turned faces were copied from a turned picture kept for their angle.
  uint64_t TurnedCopies() const;
  // The bytes of pixels the face cache holds, its turned copies included.
  size_t FaceBytes() const;
  // Forgets the kept picture of the world's back layer (its texture's contents are lost
  // when the renderer resets its targets).
  void DropPictures();
  // How many times that picture has been drawn.
  uint64_t LayerRenders() const;
  // Whether that picture is held (it goes once no draw has wanted it for a while).
  bool LayerKept() const;
  // Triangle batches sent in the last Draw (a cheap gauge of drawing work).
  int LastBatchCalls() const;

  // A hash of everything Draw paints; equal values mean an identical picture. (A renderer that
  // keeps its picture finds what changed as it draws, without it.)
  static uint64_t Signature(const Engine& engine);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
