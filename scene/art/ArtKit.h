// Shared pieces of the game's pictures: unit outlines, bevels and soft shadows.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Painter.h"

namespace ArtKit {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kHexRadius = 0.57735027f;  // circumradius of a hexagon 1 across its flats
inline constexpr float kTileGap = 0.06f;          // world units left between neighbouring tiles

using Pts = std::vector<PaintPoint>;

// Pointy-top hexagon 1 across its flats.
Pts HexUnit();
Pts StarUnit(float outer, float inner, int points = 5);
Pts Rect(float x0, float y0, float x1, float y1);
// Scales unit points about the centre and shifts them by unit offsets.
Pts Scale(const Pts& pts, float k, float ox = 0, float oy = 0);
Pts Rotate(const Pts& pts, float deg);
// Enough outline points for a round edge of this radius in pixels to look round.
int Segments(float radiusPx);

// Light from above: outline points facing up are lighter, those facing down darker.
std::vector<Rgba> Bevel(const Pts& screenPts, PaintPoint centre, float extent, Rgba base, float light, float dark);
void BevelFill(Painter& p, const Pts& pts, PaintPoint centre, float extent, Rgba base, float light, float dark);
void Shadow(Painter& p, const Pts& pts, float dy, float feather, float alpha);

}  // namespace ArtKit
