// The changed parts of the screen: which notes count as a change, and how boxes join into rectangles.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sdl/DirtyRegion.h"

namespace {

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

bool CoveredByOne(const SDL_Rect& box, const std::vector<SDL_Rect>& rects) {
  for (const SDL_Rect& r : rects)
    if (Inside(box, r)) return true;
  return false;
}

long Area(const std::vector<SDL_Rect>& rects) {
  long a = 0;
  for (const SDL_Rect& r : rects) a += static_cast<long>(r.w) * r.h;
  return a;
}

TEST(DirtyRegion, JoinsNearBoxesAndKeepsFarOnesApart) {
  std::vector<SDL_Rect> spray;
  for (int i = 0; i < 120; ++i) spray.push_back({(i * 97) % 520, (i * 211) % 940, 20, 20});
  struct Case {
    const char* what;
    std::vector<SDL_Rect> boxes;
    size_t rects;  // 0: at most kMaxRects
  } cases[] = {
      {"one box", {{10, 10, 50, 50}}, 1},
      {"overlapping", {{10, 10, 50, 50}, {40, 40, 50, 50}}, 1},
      {"a few pixels apart", {{10, 10, 50, 50}, {64, 10, 50, 50}}, 1},
      {"opposite corners", {{0, 0, 60, 60}, {480, 900, 60, 60}}, 2},
      {"a moved face and a far text", {{100, 700, 118, 118}, {110, 705, 118, 118}, {150, 40, 240, 60}}, 2},
      {"empty boxes", {{10, 10, 0, 50}, {10, 10, 50, 0}}, 0},
      {"a spray over the screen", spray, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SDL_Rect> out;
    DirtyRegion::Join(c.boxes, out);
    if (c.rects) {
      EXPECT_EQ(out.size(), c.rects);
    }
    EXPECT_LE(out.size(), DirtyRegion::kMaxRects);
    for (const SDL_Rect& b : c.boxes)
      if (b.w > 0 && b.h > 0) {
        EXPECT_TRUE(CoveredByOne(b, out)) << b.x << "," << b.y;
      }
  }
  // Kept apart, the corners paint far less than the rectangle holding both.
  std::vector<SDL_Rect> out;
  DirtyRegion::Join({{0, 0, 60, 60}, {480, 900, 60, 60}}, out);
  EXPECT_LT(Area(out), 540L * 960 / 50);
}

// Each case notes a first draw, then a second; the second's rectangles must hold `expect`.
TEST(DirtyRegion, ComparesEachDrawWithTheLast) {
  struct Note {
    uint64_t key, hash;
    SDL_Rect box;
  };
  const SDL_Rect a{10, 10, 40, 40}, b{300, 600, 40, 40}, a2{20, 10, 40, 40};
  struct Case {
    const char* what;
    std::vector<Note> first, second;
    std::vector<SDL_Rect> expect;  // empty: nothing changed
  } cases[] = {
      {"nothing changes", {{1, 5, a}, {2, 6, b}}, {{1, 5, a}, {2, 6, b}}, {}},
      {"one moves", {{1, 5, a}, {2, 6, b}}, {{1, 7, a2}, {2, 6, b}}, {a, a2}},
      {"one changes its look in place", {{1, 5, a}, {2, 6, b}}, {{1, 8, a}, {2, 6, b}}, {a}},
      {"one goes", {{1, 5, a}, {2, 6, b}}, {{1, 5, a}}, {b}},
      {"one comes", {{1, 5, a}}, {{1, 5, a}, {2, 6, b}}, {b}},
      // The later one was drawn over the earlier: swapped, both repaint.
      {"two swap their order", {{1, 5, a}, {2, 6, b}}, {{2, 6, b}, {1, 5, a}}, {a, b}},
      {"a box off the screen's edge", {{3, 5, {-20, -20, 40, 40}}}, {{3, 9, {-20, -20, 40, 40}}}, {{0, 0, 20, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DirtyRegion region;
    region.Begin();
    for (const Note& n : c.first) region.Note(n.key, n.hash, n.box);
    region.All(540, 960);
    region.Begin();
    for (const Note& n : c.second) region.Note(n.key, n.hash, n.box);
    bool changed = region.Compare(540, 960);
    EXPECT_EQ(changed, !c.expect.empty());
    EXPECT_EQ(region.Rects().empty(), c.expect.empty());
    for (const SDL_Rect& e : c.expect) EXPECT_TRUE(CoveredByOne(e, region.Rects())) << e.x << "," << e.y;
    for (const SDL_Rect& r : region.Rects()) EXPECT_TRUE(Inside(r, SDL_Rect{0, 0, 540, 960}));
    // The second draw's notes are what the next one is compared with.
    region.Begin();
    for (const Note& n : c.second) region.Note(n.key, n.hash, n.box);
    EXPECT_FALSE(region.Compare(540, 960));
  }
}

TEST(DirtyRegion, AllPaintsTheScreenAndClearForgets) {
  DirtyRegion region;
  region.Begin();
  region.Note(1, 5, {10, 10, 40, 40});
  region.All(540, 960);
  ASSERT_EQ(region.Rects().size(), 1u);
  SDL_Rect all = region.Bounds();
  EXPECT_EQ(all.w, 540);
  EXPECT_EQ(all.h, 960);
  region.Clear();
  EXPECT_TRUE(region.Rects().empty());
  EXPECT_EQ(region.Bounds().w, 0);
  // Forgotten: the same note again is new.
  region.Begin();
  region.Note(1, 5, {10, 10, 40, 40});
  EXPECT_TRUE(region.Compare(540, 960));
}

}  // namespace
