// Noting what a draw paints, and the rectangles that changed since the last draw.
#include "engine/sdl/DirtyRegion.h"

#include <algorithm>
#include <limits>

namespace {

long Area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// The pixels joining paints beyond the two (less than nothing where they overlap).
long JoinCost(const SDL_Rect& a, const SDL_Rect& b) { return Area(Union(a, b)) - Area(a) - Area(b); }

}  // namespace

void DirtyRegion::Begin() {
  marks_.clear();
  prevKey_ = 0;
}

void DirtyRegion::Note(uint64_t key, uint64_t hash, const SDL_Rect& box) {
  NoteBy(key, hash, [&] { return box; });
}

void DirtyRegion::Keep() {
  // Mostly the same things are noted in the same order as last time: the index still holds.
  bool same = marks_.size() == shown_.size();
  for (size_t i = 0; same && i < marks_.size(); ++i) same = marks_[i].key == shown_[i].key;
  shown_.swap(marks_);
  if (same) return;
  index_.clear();
  for (size_t i = 0; i < shown_.size(); ++i) index_.emplace(shown_[i].key, i);
}

bool DirtyRegion::Compare(int screenW, int screenH) {
  kept_.assign(shown_.size(), 0);
  const SDL_Rect screen{0, 0, screenW, screenH};
  changed_.clear();
  auto add = [&](const SDL_Rect& rc) {
    SDL_Rect on;
    if (rc.w > 0 && rc.h > 0 && SDL_IntersectRect(&rc, &screen, &on)) changed_.push_back(on);
  };
  for (const Mark& m : marks_) {
    if (m.before == kNone) {
      add(m.box);
      continue;
    }
    kept_[m.before] = 1;
    if (shown_[m.before].look != m.look) {
      add(m.box);
      add(shown_[m.before].box);
    }
  }
  for (size_t i = 0; i < shown_.size(); ++i)
    if (!kept_[i]) add(shown_[i].box);
  Keep();
  Join(changed_, rects_);
  return !rects_.empty();
}

void DirtyRegion::All(int screenW, int screenH) {
  Keep();
  rects_.assign(1, SDL_Rect{0, 0, screenW, screenH});
}

void DirtyRegion::Clear() {
  marks_.clear();
  shown_.clear();
  index_.clear();
  rects_.clear();
}

SDL_Rect DirtyRegion::Bounds() const {
  if (rects_.empty()) return {0, 0, 0, 0};
  SDL_Rect all = rects_[0];
  for (const SDL_Rect& r : rects_) all = Union(all, r);
  return all;
}

void DirtyRegion::Join(const std::vector<SDL_Rect>& boxes, std::vector<SDL_Rect>& out) {
  out.clear();
  // Each box into the rectangle it costs least to join, or a rectangle of its own.
  for (const SDL_Rect& b : boxes) {
    if (b.w <= 0 || b.h <= 0) continue;
    size_t best = out.size();
    long bestCost = kJoinSlack;
    for (size_t j = 0; j < out.size(); ++j) {
      long c = JoinCost(out[j], b);
      if (c <= bestCost) {
        best = j;
        bestCost = c;
      }
    }
    if (best < out.size()) out[best] = Union(out[best], b);
    else out.push_back(b);
  }
  // Many far-apart boxes (a spray of particles): first into a coarse grid over all of them.
  if (out.size() > 4 * kMaxRects) {
    SDL_Rect all = out[0];
    for (const SDL_Rect& r : out) all = Union(all, r);
    constexpr int kGrid = 4;
    SDL_Rect cell[kGrid * kGrid];
    bool used[kGrid * kGrid] = {};
    for (const SDL_Rect& r : out) {
      int gx = std::clamp(static_cast<int>((r.x + r.w / 2 - all.x) * static_cast<long>(kGrid) / std::max(1, all.w)), 0,
                          kGrid - 1);
      int gy = std::clamp(static_cast<int>((r.y + r.h / 2 - all.y) * static_cast<long>(kGrid) / std::max(1, all.h)), 0,
                          kGrid - 1);
      int i = gy * kGrid + gx;
      cell[i] = used[i] ? Union(cell[i], r) : r;
      used[i] = true;
    }
    out.clear();
    for (int i = 0; i < kGrid * kGrid; ++i)
      if (used[i]) out.push_back(cell[i]);
  }
  // Rectangles grown by the joins may now be worth joining too; past kMaxRects the cheapest
  // pair is joined whatever it costs.
  for (;;) {
    size_t bi = 0, bj = 0;
    long bestCost = std::numeric_limits<long>::max();
    for (size_t i = 0; i < out.size(); ++i)
      for (size_t j = i + 1; j < out.size(); ++j) {
        long c = JoinCost(out[i], out[j]);
        if (c < bestCost) {
          bestCost = c;
          bi = i;
          bj = j;
        }
      }
    if (out.size() < 2 || (bestCost > kJoinSlack && out.size() <= kMaxRects)) break;
    out[bi] = Union(out[bi], out[bj]);
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(bj));
  }
}
