// The gift pictures: a wrapped box, the box opened, the tick of a collected day, a calendar page.
#include <algorithm>

#include "platform/Drawings.h"
#include "scene/art/ArtKit.h"
#include "scene/art/GameArt.h"

using namespace ArtKit;

namespace {

// The tint is the wrapping's colour; the ribbon stays gold so every box reads as a gift.
void Box(Painter& p, const PaintBox& f, Rgba tint, bool open) {
  Rgba wrap = tint;
  Rgba ribbon{1.0f, 0.8f, 0.3f, tint.a};
  float px = f.MinPx();
  auto body = f.Map(Outlines::RoundRect(-0.38f, -0.46f, 0.38f, 0.1f, 0.05f, 3));
  Shadow(p, body, px * 0.03f, px * 0.08f, 0.3f * tint.a);
  BevelFill(p, body, f.U(0, -0.18f), px * 0.4f, wrap, 0.12f, 0.15f);
  p.Polygon(f.Map(Rect(-0.07f, -0.46f, 0.07f, 0.1f)), ribbon);
  if (open) {
    // The lid tipped back, and a glow rising from the box.
    p.Circle(f, {0, 0.16f}, 0.34f, 0.2f, Segments(px * 0.34f), Rgba{1, 0.95f, 0.7f, 0.55f * tint.a}, px * 0.1f);
    auto lid = f.Map(Rotate(Outlines::RoundRect(-0.44f, 0.26f, 0.36f, 0.42f, 0.04f, 3), 24));
    BevelFill(p, lid, f.U(-0.1f, 0.36f), px * 0.3f, wrap.Scaled(1.08f), 0.15f, 0.1f);
    return;
  }
  auto lid = f.Map(Outlines::RoundRect(-0.44f, 0.06f, 0.44f, 0.24f, 0.04f, 3));
  BevelFill(p, lid, f.U(0, 0.15f), px * 0.3f, wrap.Scaled(1.08f), 0.15f, 0.1f);
  p.Polygon(f.Map(Rect(-0.07f, 0.06f, 0.07f, 0.24f)), ribbon);
  // The bow: two loops over the lid.
  p.Circle(f, {-0.14f, 0.33f}, 0.14f, 0.09f, 14, ribbon);
  p.Circle(f, {0.14f, 0.33f}, 0.14f, 0.09f, 14, ribbon);
  p.Circle(f, {0, 0.3f}, 0.06f, 0.06f, 10, ribbon.Scaled(0.85f));
}

void Tick(Painter& p, const PaintBox& f, Rgba tint) {
  // Always green: a collected day reads the same whatever the box around it was tinted.
  Rgba green{0.3f, 0.72f, 0.45f, tint.a};
  p.Circle(f, {0, 0}, 0.46f, 0.46f, Segments(f.MinPx() * 0.46f), green);
  p.Polyline(f.Map({{-0.22f, 0.0f}, {-0.06f, -0.17f}, {0.24f, 0.18f}}), std::max(2.0f, f.MinPx() * 0.1f),
             {1, 1, 1, tint.a});
}

void Calendar(Painter& p, const PaintBox& f, Rgba tint) {
  float px = f.MinPx();
  auto page = f.Map(Outlines::RoundRect(-0.4f, -0.42f, 0.4f, 0.34f, 0.08f, 4));
  Shadow(p, page, px * 0.03f, px * 0.08f, 0.3f * tint.a);
  p.Polygon(page, Rgba{0.97f, 0.95f, 0.9f, tint.a});
  p.RoundedRect(f, -0.4f, 0.12f, 0.4f, 0.34f, 0.08f, 4, Rgba{0.91f, 0.42f, 0.38f, 1}.Mul(tint));
  for (float x : {-0.2f, 0.2f}) p.RoundedRect(f, x - 0.04f, 0.24f, x + 0.04f, 0.44f, 0.03f, 2, Rgba{0.3f, 0.33f, 0.4f, tint.a});
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      float x = -0.22f + c * 0.22f, y = -0.04f - r * 0.2f;
      p.RoundedRect(f, x - 0.07f, y - 0.06f, x + 0.07f, y + 0.06f, 0.02f, 2, Rgba{0.62f, 0.66f, 0.72f, tint.a});
    }
}

// Shapes alone, like the icons: each look is drawn once into a picture and then copied.
void Add(const char* name, std::function<void(Painter&, const PaintBox&, Rgba)> draw) {
  Drawing d;
  d.draw = std::move(draw);
  d.cacheable = true;
  Drawings::Register(name, d);
}

}  // namespace

namespace GameArt {

void RegisterGifts() {
  Add("giftBox", [](Painter& p, const PaintBox& f, Rgba t) { Box(p, f, t, false); });
  Add("giftOpen", [](Painter& p, const PaintBox& f, Rgba t) { Box(p, f, t, true); });
  Add("tick", Tick);
  Add("calendar", Calendar);
}

}  // namespace GameArt
