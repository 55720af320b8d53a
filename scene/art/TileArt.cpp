// The board's faces: cells, numbered tiles, home and solved tiles, whole and broken stones.
#include <algorithm>

#include "platform/Drawings.h"
#include "scene/art/ArtKit.h"
#include "scene/art/GameArt.h"

using namespace ArtKit;

namespace {

void HexTile(Painter& p, const PaintBox& f, Rgba col, bool shadow, float bevel) {
  const auto hex = HexUnit();
  float size = f.MinPx();
  PaintPoint c = f.U(0, 0);
  auto outer = f.Map(hex);
  // Drawn first so the tile covers its middle; multiplying by col.a lets the shadow fade together
  // with the tile.
  if (shadow) Shadow(p, outer, size * 0.035f, size * 0.09f, 0.35f * col.a);
  // The extent is the distance from centre to corner in pixels: a tile 100 pixels across its flats
  // gives about 57.7 here and 48.5 for the inner face.
  BevelFill(p, outer, c, size * kHexRadius, col, 0.22f * bevel, 0.28f * bevel);
  auto inner = f.Map(Scale(hex, 0.84f));
  BevelFill(p, inner, c, size * kHexRadius * 0.84f, col, -0.03f * bevel, -0.05f * bevel);
}

// s is half the mark's width, and y grows upwards. The home tile's call (0, -0.31, 0.075) runs
// from (-0.075, -0.31) down to about (-0.023, -0.359) and up to (0.075, -0.258). The line never
// gets thinner than 1.5 pixels, which takes over below a size of 30.
void Check(Painter& p, const PaintBox& f, float cx, float cy, float s, Rgba col) {
  float w = std::max(1.5f, f.MinPx() * 0.05f);
  p.Polyline(f.Map({{cx - s, cy}, {cx - s * 0.3f, cy - s * 0.65f}, {cx + s, cy + s * 0.7f}}), w, col);
}

void Stone(Painter& p, const PaintBox& f, Rgba tint, bool broken) {
  Rgba stone = Rgba{0.58f, 0.59f, 0.62f, 1}.Mul(tint);
  // Lightened before anything is drawn, because the hexagon, facets and speckles below all take
  // their colour from this value.
  if (broken) stone = stone.Scaled(1.12f);
  HexTile(p, f, stone, true, 1.4f);
  // A few flat facets and speckles read as rock.
  Pts facetA{{-0.28f, 0.12f}, {-0.05f, 0.30f}, {0.14f, 0.18f}, {0.02f, -0.02f}, {-0.22f, -0.06f}};
  Pts facetB{{0.06f, -0.08f}, {0.28f, 0.04f}, {0.30f, -0.18f}, {0.10f, -0.30f}};
  p.Polygon(f.Map(facetA), stone.Scaled(1.08f));
  p.Polygon(f.Map(facetB), stone.Scaled(0.9f));
  const PaintPoint dots[] = {{-0.18f, -0.24f}, {0.2f, 0.24f}, {-0.32f, 0.02f}, {0.0f, 0.1f}, {0.22f, -0.06f}};
  const float radii[] = {0.035f, 0.03f, 0.025f, 0.02f, 0.028f};
  // Centres and radii are paired by index, so both arrays and the loop's count must change
  // together. The speckles are flattened to 0.8 of their width.
  for (int i = 0; i < 5; ++i) p.Circle(f, dots[i], radii[i], radii[i] * 0.8f, 10, stone.Scaled(0.72f));
  if (broken) {
    // The cracks keep their own dark colour whatever the tint; only the tint's alpha reaches them,
    // so they fade with the stone.
    Rgba crack{0.15f, 0.15f, 0.17f, 0.9f * tint.a};
    float w = std::max(1.2f, f.MinPx() * 0.028f);
    p.Polyline(f.Map({{-0.02f, 0.46f}, {0.04f, 0.22f}, {-0.06f, 0.05f}, {0.08f, -0.14f}, {0.02f, -0.44f}}), w, crack);
    // This branch starts on the main crack's third point and the next one on its fourth. Moving
    // either point there means moving it here too, or the branch comes loose.
    p.Polyline(f.Map({{-0.06f, 0.05f}, {-0.26f, -0.02f}, {-0.4f, 0.1f}}), w * 0.8f, crack);
    p.Polyline(f.Map({{0.08f, -0.14f}, {0.3f, -0.1f}, {0.42f, -0.2f}}), w * 0.8f, crack);
  }
}

// A board face: cached, and (for tiles) shrunk by the gap to its neighbours.
Drawing Face(std::function<void(Painter&, const PaintBox&, Rgba)> draw, bool tile) {
  Drawing d;
  d.draw = std::move(draw);
  d.cacheable = true;
  // A tile gets 0.94 of a world unit and the cell beneath it a full unit, which leaves the gap
  // visible between tiles.
  d.worldSize = tile ? 1.0f - kTileGap : 1.0f;
  return d;
}

}  // namespace

namespace GameArt {

void RegisterTiles() {
  Drawings::Register("hex", Face([](Painter& p, const PaintBox& f, Rgba tint) { HexTile(p, f, tint, true, 1.0f); }, true));
  Drawings::Register("hexHome", Face(
                                    [](Painter& p, const PaintBox& f, Rgba tint) {
                                      // Home is told by a light ring and a check mark as well as by colour.
                                      Rgba home = Rgba{0.56f, 0.86f, 0.6f, 1}.Mul(tint);
                                      HexTile(p, f, home, true, 1.0f);
                                      Rgba mark{1, 1, 1, 0.92f * tint.a};
                                      float w = std::max(1.5f, f.MinPx() * 0.045f);
                                      // At 0.74 the ring lies inside the inner face's edge at
                                      // 0.84, and the check below it fits between the ring and the
                                      // tile's middle.
                                      p.Polyline(f.Map(Scale(HexUnit(), 0.74f)), w, mark, true);
                                      Check(p, f, 0.0f, -0.31f, 0.075f, mark);
                                    },
                                    true));
  Drawings::Register("hexGlow", Face(
                                    [](Painter& p, const PaintBox& f, Rgba tint) {
                                      // A solved board glows: a warm halo and an amber face that the
                                      // white numbers read on.
                                      float size = f.MinPx();
                                      Rgba halo = Rgba{1.0f, 0.85f, 0.45f, 0.55f}.Mul(tint);
                                      // The halo goes down before the tile, so only the part that
                                      // reaches past the tile's edge shows.
                                      p.Polygon(f.Map(Scale(HexUnit(), 1.12f)), halo, size * 0.22f, size * 0.06f);
                                      HexTile(p, f, Rgba{0.98f, 0.7f, 0.28f, 1}.Mul(tint), true, 1.0f);
                                    },
                                    true));
  Drawings::Register("stone", Face([](Painter& p, const PaintBox& f, Rgba tint) { Stone(p, f, tint, false); }, true));
  Drawings::Register("stoneBroken",
                     Face([](Painter& p, const PaintBox& f, Rgba tint) { Stone(p, f, tint, true); }, true));
  Drawings::Register("cell", Face(
                                 [](Painter& p, const PaintBox& f, Rgba tint) {
                                   // The dark hexagon is slightly larger than the cell's unit size
                                   // and the full-tint one smaller, so a darker rim shows around
                                   // it. The inner one's small shift makes that rim uneven.
                                   auto outer = f.Map(Scale(HexUnit(), 1.02f));
                                   p.Polygon(outer, tint.Scaled(0.78f));
                                   auto inner = f.Map(Scale(HexUnit(), 0.93f), 0, -f.MinPx() * 0.012f);
                                   p.Polygon(inner, tint);
                                 },
                                 false));
  // This drawing and the next skip Face, so they keep the default world size of a Drawing.
  Drawing highlight;
  highlight.draw = [](Painter& p, const PaintBox& f, Rgba tint) {
    float size = f.MinPx();
    p.Polygon(f.Map(HexUnit()), tint, size * 0.22f, size * 0.06f);
  };
  highlight.cacheable = true;
  Drawings::Register("highlight", highlight);
  // A soft hexagonal halo: the hexagon and its feather stay inside the picture's box, so no
  // straight edge of the box cuts the glow off.
  Drawing glow;
  glow.draw = [](Painter& p, const PaintBox& f, Rgba tint) {
    float size = f.MinPx();
    // The corners reach 0.62 * 0.577, about 0.36 from the centre, while the box ends at 0.5. A
    // larger scale eats into the room left for the feather.
    p.Polygon(f.Map(Scale(HexUnit(), 0.62f)), tint, size * 0.24f, 0);
  };
  glow.cacheable = true;
  Drawings::Register("moveGlow", glow);
}

}  // namespace GameArt
