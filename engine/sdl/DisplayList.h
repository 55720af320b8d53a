// The scene as one flat list of draw items, made once a frame: what changed, the signature, the
// back layer and the painting of each changed rectangle all read it, none walks the tree again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sdl/DrawItem.h"

#include <SDL_rect.h>

class Engine;

class DisplayList {
 public:
  // One particle's own note of what it paints: a spray spread over the screen repaints around
  // its particles, not the box holding them all.
  struct Note {
    uint64_t key, hash;
    SDL_Rect box;
  };

  // The list of what `engine` shows on a screen of that many pixels: the world's items farthest
  // first, then the interface canvas in tree order (later siblings and children on top).
  void Build(const Engine& engine, float screenW, float screenH);
  // The faces and texts of an interface branch as it will look when shown, hidden or not (for
  // making their pictures ahead); no particles.
  void BuildBranch(const Engine& engine, const SceneObject& root, float screenW, float screenH);

  std::vector<DrawItem>& Items() { return items_; }
  const std::vector<DrawItem>& Items() const { return items_; }
  const Note* NotesOf(const DrawItem& item) const { return notes_.data() + item.firstNote; }
  // The first WorldItems() items are the world's; the first BackItems() of those lie farthest
  // back, with no particles among them.
  size_t WorldItems() const { return world_; }
  size_t BackItems() const { return back_; }
  // Everything lying this little in front of the farthest item still counts as the back.
  static constexpr float kBackDepth = 0.1f;
  // Screen pixels per world unit, and per canvas pixel.
  float PixelsPerUnit() const { return ppu_; }
  float CanvasPixels() const { return k_; }

  // A hash of everything the list paints; equal values mean an identical picture.
  uint64_t Signature() const;

 private:
  struct ButtonLook {
    bool pressed = false;
    bool disabled = false;
  };
  // A world item before sorting.
  struct Placed {
    float z;
    int order;
    int kind;  // 0 face, 1 text, 2 particles: at equal depth and order, labels go over faces
    size_t seq;
    const SceneObject* o;
  };
  void Begin(const Engine& engine, float screenW, float screenH);
  void Collect(const SceneObject* o);
  void SortWorld();
  void AddWorld(const Placed& p);
  void AddUi(const SceneObject* o, Vec3 offset, ButtonLook look, const SDL_Rect* clip, bool branch);
  DrawItem& AddFace(const SceneObject* o, const Drawing* drawing, const PaintBox& f, bool ui, const SDL_Rect* clip);
  void AddText(const SceneObject* o, float cx, float cy, float px, float boxW, float boxH, bool disabled, bool ui,
               const SDL_Rect* clip);
  void AddParticles(const SceneObject* o, bool ui, Vec3 offset, bool disabled, const SDL_Rect* clip);
  // Whether the face's flat inside covers the screen (with a pixel to spare for its soft edge).
  bool FlatOverScreen(const Drawing& d, const PaintBox& f) const;

  const Engine* e_ = nullptr;
  float ppu_ = 1, k_ = 1;
  float screenW_ = 0, screenH_ = 0;
  std::vector<DrawItem> items_;
  std::vector<Note> notes_;
  size_t world_ = 0, back_ = 0;
  // The world's items in drawing order, and as the last build found them before sorting: mostly
  // the next build finds the same, and their order is then the one already sorted.
  std::vector<Placed> sorted_, collected_, lastCollected_;
};
