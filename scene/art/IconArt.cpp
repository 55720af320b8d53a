// The coin, the pointing hand and the small symbols on the game's buttons.
#include <algorithm>
#include <cmath>

#include "platform/Drawings.h"
#include "scene/art/ArtKit.h"
#include "scene/art/GameArt.h"

using namespace ArtKit;

namespace {

// A tenth of MinPx, but at least 1.5 so that small icons keep visible strokes: at 10 the result is
// 1.5, not 1.
float StrokeWidth(const PaintBox& f) { return std::max(1.5f, f.MinPx() * 0.1f); }

// Painted from back to front: shadow, dark rim, lighter face, star, glint. Each layer covers part
// of the one before, so the order matters.
void Coin(Painter& p, const PaintBox& f, Rgba tint) {
  Rgba gold = Rgba{1.0f, 0.78f, 0.22f, 1}.Mul(tint);
  float rpx = f.MinPx() * 0.5f;
  int seg = Segments(rpx);
  Shadow(p, f.Map(Outlines::Ellipse({0, 0}, 0.5f, 0.5f, seg)), rpx * 0.08f, rpx * 0.2f, 0.3f * tint.a);
  p.Circle(f, {0, 0}, 0.5f, 0.5f, seg, gold.Scaled(0.78f));
  auto inner = f.Map(Outlines::Ellipse({0, 0}, 0.4f, 0.4f, seg));
  // The extent matches the face's radius: rpx is half of MinPx, so 0.8 of it equals 0.4 of MinPx.
  // The bevel thus reaches full strength just at the face's top and bottom.
  BevelFill(p, inner, f.U(0, 0), rpx * 0.8f, gold, 0.15f, 0.1f);
  p.Polygon(f.Map(StarUnit(0.24f, 0.1f)), gold.Scaled(0.82f));
  // The glint sits at the upper left, on the rim band between the radii 0.4 and 0.5. Its alpha
  // follows the tint so it fades with the coin.
  p.Polyline(f.Map(Outlines::Arc({0, 0}, 0.44f, 100, 170, 10)), std::max(1.0f, rpx * 0.06f), {1, 1, 1, 0.55f * tint.a});
}

void Hand(Painter& p, const PaintBox& f, Rgba tint) {
  Rgba skin = tint;
  Rgba line{0.16f, 0.17f, 0.22f, 0.9f * tint.a};
  float o = std::max(1.5f, f.MinPx() * 0.035f);
  // Seen from the back, pointing up: the index finger rises on the thumb's side and the
  // other fingers fold over the palm beside it.
  std::vector<Pts> parts = {
      Outlines::RoundRect(-0.22f, -0.06f, -0.04f, 0.48f, 0.09f, 5),  // index finger
      Outlines::RoundRect(-0.24f, -0.46f, 0.27f, 0.1f, 0.13f, 6),    // palm
      Outlines::RoundRect(-0.06f, -0.02f, 0.1f, 0.17f, 0.07f, 4),    // folded fingers
      Outlines::RoundRect(0.06f, -0.05f, 0.2f, 0.14f, 0.07f, 4),
      Outlines::RoundRect(0.15f, -0.1f, 0.29f, 0.08f, 0.07f, 4),
      Rotate(Outlines::RoundRect(-0.08f, -0.1f, 0.08f, 0.16f, 0.08f, 4), 30),  // thumb
  };
  // Index 5 is the thumb, so inserting or reordering parts above must change this index. The shift
  // comes after the rotation because Rotate turns about the origin; shifting first would swing the
  // thumb elsewhere.
  for (PaintPoint& q : parts[5]) {
    q.x -= 0.26f;
    q.y -= 0.16f;
  }
  // All dark shapes go down before any skin. With a single loop, the dark shape of a later part
  // would be painted over the skin of an earlier one and draw seams across the hand.
  for (auto& part : parts) p.Polygon(f.Map(part), line, 1.0f, o);
  for (auto& part : parts) p.Polygon(f.Map(part), skin);
}

void Arrow(Painter& p, const PaintBox& f, Rgba col) {
  p.Polygon(f.Map({{-0.4f, 0.02f}, {0.4f, 0.02f}, {0.0f, 0.5f}}), col);
  // The shaft reaches up to 0.06, past the head's base at 0.02, so no gap shows between the two.
  p.Polygon(f.Map(Rect(-0.14f, -0.5f, 0.14f, 0.06f)), col);
}

void Lock(Painter& p, const PaintBox& f, Rgba col) {
  Rgba dark = col.Scaled(0.35f);
  // The shackle is a half circle with two short legs at x = -0.2 and 0.2. The legs end at 0, below
  // the body's top edge at 0.06, so the body must be painted afterwards to hide their ends.
  p.Polyline(f.Map(Outlines::Arc({0, 0.1f}, 0.2f, 0, 180, 14)), f.MinPx() * 0.09f, col.Scaled(0.85f));
  p.Polyline(f.Map({{-0.2f, 0.1f}, {-0.2f, 0.0f}}), f.MinPx() * 0.09f, col.Scaled(0.85f));
  p.Polyline(f.Map({{0.2f, 0.1f}, {0.2f, 0.0f}}), f.MinPx() * 0.09f, col.Scaled(0.85f));
  auto body = f.Map(Outlines::RoundRect(-0.32f, -0.46f, 0.32f, 0.06f, 0.08f, 4));
  // The body spans -0.46 to 0.06, so its centre is -0.2 and its half height 0.26. Change these
  // values together with the outline.
  BevelFill(p, body, f.U(0, -0.2f), f.MinPx() * 0.26f, col, 0.12f, 0.12f);
  p.Circle(f, {0, -0.16f}, 0.07f, 0.07f, 12, dark);
  p.Polygon(f.Map({{-0.035f, -0.18f}, {0.035f, -0.18f}, {0.05f, -0.34f}, {-0.05f, -0.34f}}), dark);
}

void Bulb(Painter& p, const PaintBox& f, Rgba col) {
  p.Circle(f, {0, 0.1f}, 0.3f, 0.32f, 24, col);
  // The neck starts inside the glass and ends at -0.22, exactly where the darker base begins.
  p.Polygon(f.Map({{-0.16f, -0.1f}, {0.16f, -0.1f}, {0.12f, -0.22f}, {-0.12f, -0.22f}}), col);
  p.RoundedRect(f, -0.13f, -0.44f, 0.13f, -0.22f, 0.05f, 3, col.Scaled(0.6f));
  p.Polyline(f.Map({{-0.13f, -0.31f}, {0.13f, -0.31f}}), std::max(1.0f, f.MinPx() * 0.025f), col.Scaled(0.4f));
  p.Polyline(f.Map(Outlines::Arc({0, 0.1f}, 0.19f, 110, 160, 6)), std::max(1.0f, f.MinPx() * 0.05f),
             {1, 1, 1, 0.7f * col.a});
}

void Hammer(Painter& p, const PaintBox& f, Rgba col) {
  // Handle and head turn by the same angle about the origin, which keeps them joined. The head is
  // painted second and covers the handle's upper end.
  auto handle = Rotate(Outlines::RoundRect(-0.06f, -0.5f, 0.06f, 0.22f, 0.05f, 3), -35);
  auto head = Rotate(Outlines::RoundRect(-0.3f, 0.14f, 0.3f, 0.4f, 0.05f, 3), -35);
  p.Polygon(f.Map(handle), Rgba{0.72f, 0.5f, 0.3f, 1}.Mul(col));
  // The bevel centre is the head's centre after turning: (0, 0.27) rotated by -35 degrees lands
  // near (0.15, 0.22).
  BevelFill(p, f.Map(head), f.U(0.15f, 0.2f), f.MinPx() * 0.2f, Rgba{0.7f, 0.72f, 0.76f, 1}.Mul(col), 0.2f, 0.2f);
}

void Portal(Painter& p, const PaintBox& f, Rgba col) {
  int seg = Segments(f.MinPx() * 0.5f);
  // The discs must go from largest to smallest, since each covers the middle of the previous one.
  // Their colours are multiplied by the tint, so a white tint shows them unchanged.
  p.Circle(f, {0, 0}, 0.5f, 0.5f, seg, Rgba{0.45f, 0.3f, 0.85f, 1}.Mul(col), 1, 0);
  p.Circle(f, {0, 0}, 0.36f, 0.36f, seg, Rgba{0.3f, 0.55f, 0.95f, 1}.Mul(col));
  p.Circle(f, {0, 0}, 0.2f, 0.2f, seg, Rgba{0.08f, 0.06f, 0.2f, 1}.Mul(col));
  p.Polyline(f.Map(Outlines::Arc({0, 0}, 0.28f, 20, 200, 14)), std::max(1.0f, f.MinPx() * 0.04f),
             {1, 1, 1, 0.6f * col.a});
}

void Gear(Painter& p, const PaintBox& f, Rgba col) {
  Pts g;
  for (int t = 0; t < 8; ++t) {
    // Each tooth adds four corners: root, tip, tip, root. Tooth 0 spans -13 to 13 degrees and
    // tooth 1 starts at 32, so a straight edge bridges the 19 degrees between them. Angles keep
    // rising, so the outline never crosses itself.
    float a0 = t * 45.0f;
    const float angles[4] = {a0 - 13, a0 - 8, a0 + 8, a0 + 13};
    const float radii[4] = {0.36f, 0.5f, 0.5f, 0.36f};
    for (int i = 0; i < 4; ++i) {
      float a = angles[i] * kPi / 180;
      g.push_back({radii[i] * std::cos(a), radii[i] * std::sin(a)});
    }
  }
  p.Polygon(f.Map(g), col);
  // The hub is a darker disc painted over the gear, not a hole, so the background does not show
  // through.
  p.Circle(f, {0, 0}, 0.15f, 0.15f, 16, col.Scaled(0.35f));
}

void Speaker(Painter& p, const PaintBox& f, Rgba col, bool on) {
  float stroke = StrokeWidth(f);
  p.Polygon(f.Map(Rect(-0.42f, -0.13f, -0.22f, 0.13f)), col);
  p.Polygon(f.Map({{-0.22f, -0.13f}, {-0.22f, 0.13f}, {-0.02f, 0.32f}, {-0.02f, -0.32f}}), col);
  if (on) {
    // Both waves are centred on the cone's wide edge at x = -0.02 and open to the right. The muted
    // form puts a cross in the same area, so the speaker itself does not move between the two.
    p.Polyline(f.Map(Outlines::Arc({-0.02f, 0}, 0.18f, -45, 45, 8)), stroke * 0.7f, col);
    p.Polyline(f.Map(Outlines::Arc({-0.02f, 0}, 0.34f, -50, 50, 12)), stroke * 0.7f, col);
  } else {
    p.Polyline(f.Map({{0.1f, 0.14f}, {0.38f, -0.14f}}), stroke * 0.7f, col);
    p.Polyline(f.Map({{0.1f, -0.14f}, {0.38f, 0.14f}}), stroke * 0.7f, col);
  }
}

void Back(Painter& p, const PaintBox& f, Rgba col) {
  float stroke = StrokeWidth(f);
  p.Polyline(f.Map({{0.05f, 0.3f}, {-0.28f, 0.0f}, {0.05f, -0.3f}}), stroke, col);
  // The shaft starts just inside the chevron's tip, at -0.26 against -0.28, so the strokes overlap
  // there.
  p.Polyline(f.Map({{-0.26f, 0.0f}, {0.34f, 0.0f}}), stroke, col);
}

// A hooked arrow turning back to the left: take back the last slide.
void Undo(Painter& p, const PaintBox& f, Rgba col) {
  float stroke = StrokeWidth(f);
  Pts hook = {{-0.2f, 0.16f}, {0.06f, 0.16f}};
  // The arc runs clockwise round the right side. Its 90 degree end is (0.06, 0.16), the hook's
  // last point, and its -90 degree end is (0.06, -0.24), level with the point added next. Moving
  // the centre or radius means moving those points too.
  for (const PaintPoint& q : Outlines::Arc({0.06f, -0.04f}, 0.2f, 90, -90, 12)) hook.push_back(q);
  hook.push_back({-0.16f, -0.24f});
  p.Polyline(f.Map(hook), stroke, col);
  // The head is centred on y = 0.16, the height of the hook's upper line, and covers that line's
  // start at x = -0.2.
  p.Polygon(f.Map({{-0.38f, 0.16f}, {-0.16f, 0.36f}, {-0.16f, -0.04f}}), col);
}

void Pause(Painter& p, const PaintBox& f, Rgba col) {
  // The bars mirror each other about x = 0; each is 0.18 wide, with a gap of 0.16 between them.
  p.RoundedRect(f, -0.26f, -0.34f, -0.08f, 0.34f, 0.04f, 3, col);
  p.RoundedRect(f, 0.08f, -0.34f, 0.26f, 0.34f, 0.04f, 3, col);
}

// Every icon is shapes alone, so each is drawn once per look into a picture and then copied.
void Add(const char* name, std::function<void(Painter&, const PaintBox&, Rgba)> draw) {
  Drawing d;
  d.draw = std::move(draw);
  d.cacheable = true;
  Drawings::Register(name, d);
}

}  // namespace

namespace GameArt {

void RegisterIcons() {
  Add("circle", [](Painter& p, const PaintBox& f, Rgba tint) {
    p.Circle(f, {0, 0}, 0.5f, 0.5f, Segments(f.MinPx() * 0.5f), tint);
  });
  // A thick ring, open in the middle: it frames what it surrounds without covering it.
  Add("ring", [](Painter& p, const PaintBox& f, Rgba tint) {
    // The stroke is centred on radius 0.45 and 0.08 wide, so in a square box it covers 0.41 to
    // 0.49 and stays within the half width of 0.5.
    p.Polyline(f.Map(Outlines::Ellipse({0, 0}, 0.45f, 0.45f, Segments(f.MinPx() * 0.5f))), f.MinPx() * 0.08f, tint, true);
  });
  Add("coin", Coin);
  Add("hand", Hand);
  Add("arrow", Arrow);
  Add("lock", Lock);
  Add("star", [](Painter& p, const PaintBox& f, Rgba col) { p.Polygon(f.Map(StarUnit(0.5f, 0.21f)), col); });
  Add("bulb", Bulb);
  Add("hammer", Hammer);
  Add("portal", Portal);
  // The dust of a broken stone: a soft ring.
  Add("dustRing", [](Painter& p, const PaintBox& f, Rgba col) {
    // The ring's inner edge lies near 0.38 and the faint disc ends at 0.3, which leaves a clear
    // band between them.
    p.Polyline(f.Map(Outlines::Arc({0, 0}, 0.42f, 0, 360, 32)), std::max(1.0f, f.MinPx() * 0.08f), col);
    p.Circle(f, {0, 0}, 0.3f, 0.3f, Segments(f.MinPx() * 0.3f), col.Alpha(0.25f));
  });
  Add("gear", Gear);
  // Speaker takes an extra flag that the drawing signature lacks, so two small wrappers fix it,
  // one for each name.
  Add("sound", [](Painter& p, const PaintBox& f, Rgba col) { Speaker(p, f, col, true); });
  Add("soundOff", [](Painter& p, const PaintBox& f, Rgba col) { Speaker(p, f, col, false); });
  Add("back", Back);
  Add("pause", Pause);
  Add("undo", Undo);
}

}  // namespace GameArt
