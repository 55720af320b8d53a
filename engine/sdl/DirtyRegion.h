// What changed on the screen between two draws, as a few rectangles to repaint.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/sdl/DrawHash.h"

#include <SDL_rect.h>

// A draw first notes every thing it would paint: a key that follows the thing from draw to
// draw, a hash of how it looks and a box that holds all it paints. Against what the last draw
// noted this gives the parts of the screen that changed: every thing that is new, gone or
// different, where it was and where it is. Nearby changes are joined into one rectangle, far
// apart ones (coins at the top, confetti at the bottom) stay apart, up to kMaxRects.
class DirtyRegion {
 public:
  static constexpr size_t kMaxRects = 8;
  // Two rectangles are joined when that paints at most this many pixels more than the two:
  // each rectangle costs a walk of the scene, about what this many pixels cost to paint.
  static constexpr long kJoinSlack = 128L * 128L;

  // Starts the notes of a draw.
  void Begin();
  // Notes one thing; the one noted before it is in its hash, so a change of order repaints it.
  void Note(uint64_t key, uint64_t hash, const SDL_Rect& box);
  // The same with the box asked of `box()` only when the thing is new or looks different: one
  // that looks as it did in the last draw keeps the box noted then, which held all it painted.
  template <class BoxOf>
  SDL_Rect NoteBy(uint64_t key, uint64_t hash, BoxOf&& box) {
    return NoteLook(key, hash, [&] { return std::pair<uint64_t, SDL_Rect>{hash, box()}; });
  }
  // The same where things that differ may still paint the same pixels (a picture copied to
  // whole pixels, moved by less than one): `look()` gives a hash of the pixels it paints and
  // the box, asked for only when `hash` differs from the last draw's; the look decides.
  // Returns the box noted.
  template <class LookOf>
  SDL_Rect NoteLook(uint64_t key, uint64_t hash, LookOf&& look) {
    uint64_t h = drawhash::Mix64(hash, prevKey_);
    size_t before = Before(key);
    if (before != kNone && shown_[before].hash == h) {
      marks_.push_back({key, h, shown_[before].look, shown_[before].box, before});
    } else {
      auto [pixels, box] = look();
      marks_.push_back({key, h, drawhash::Mix64(pixels, prevKey_), box, before});
    }
    prevKey_ = key;
    return marks_.back().box;
  }
  // The box noted for that key in the last Compare or All; nullptr when there is none.
  const SDL_Rect* Noted(uint64_t key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &shown_[it->second].box;
  }
  // Compares the notes with those of the last draw on a screen of this size, and keeps them for
  // the next one. False when nothing changed; otherwise Rects() holds what to repaint.
  bool Compare(int screenW, int screenH);
  // Keeps the notes without comparing: the whole screen of this size is painted.
  void All(int screenW, int screenH);
  // Forgets everything: nothing is to be painted.
  void Clear();

  // Disjoint or not, every changed pixel is in one of them; all lie on the screen.
  const std::vector<SDL_Rect>& Rects() const { return rects_; }
  // The smallest rectangle holding them all (empty when there are none).
  SDL_Rect Bounds() const;

  // Joins the boxes as Compare does; out holds at most kMaxRects rectangles covering them all.
  static void Join(const std::vector<SDL_Rect>& boxes, std::vector<SDL_Rect>& out);

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  struct Mark {
    uint64_t key, hash, look;
    SDL_Rect box;
    size_t before = kNone;  // the key's note in the last draw's, kNone for a new key
  };
  // Where the next note's key was noted last time: mostly where the last draw noted its next
  // thing (the scene keeps its order from frame to frame), else found by the index.
  size_t Before(uint64_t key) const {
    size_t at = marks_.size();
    if (at < shown_.size() && shown_[at].key == key) return at;
    auto it = index_.find(key);
    return it == index_.end() ? kNone : it->second;
  }
  // The notes kept from the last draw take the place of the new ones; each key's note found by index_.
  void Keep();
  std::vector<Mark> marks_, shown_;
  std::unordered_map<uint64_t, size_t> index_;
  std::vector<SDL_Rect> changed_;  // Compare's, kept for their memory
  std::vector<char> kept_;
  std::vector<SDL_Rect> rects_;
  uint64_t prevKey_ = 0;
};
