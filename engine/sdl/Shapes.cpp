// Triangulation of the renderer's vector shapes, with a soft outer band for anti-aliasing.
#include "engine/sdl/Shapes.h"

#include <algorithm>
#include <cmath>

namespace sdlgfx {

namespace {
// Turns outlines into triangles in one shared pair of vertex and index lists, which Flush sends to
// the renderer and empties and DrawTo sends without emptying. Fill and Stroke drop repeated points
// with Clean, get an offset direction for each point from Miters, then append vertices and the
// indices joining them. Soft edges need no texture: the outermost vertices have zero alpha, and
// the renderer blends across the band. Indices count from the list's size when a shape begins, so
// many shapes can wait in one batch.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

P Normalised(P v) {
  float l = std::sqrt(v.x * v.x + v.y * v.y);
  return l > 1e-6f ? P{v.x / l, v.y / l} : P{0, 0};
}

// Drops repeated points: a zero-length edge has no normal and would fold the soft band.
std::vector<P> Clean(const std::vector<P>& in, bool closed) {
  std::vector<P> out;
  out.reserve(in.size());
  for (const P& p : in) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    // Compares with the last point kept, not the last one read, so a run of tiny steps is kept
    // again once it has moved far enough.
    if (!out.empty() && std::fabs(out.back().x - p.x) < 1e-3f && std::fabs(out.back().y - p.y) < 1e-3f) continue;
    out.push_back(p);
  }
  // A closed outline gets its last edge by wrapping round, so a final point equal to the first
  // would make that edge zero long.
  if (closed && out.size() > 1 && std::fabs(out.front().x - out.back().x) < 1e-3f &&
      std::fabs(out.front().y - out.back().y) < 1e-3f)
    out.pop_back();
  return out;
}

// Per-point offset directions (miters) scaled so that the offset edges stay `1` away from
// the original ones; sharp tips are limited so a star's points do not shoot out.
std::vector<P> Miters(const std::vector<P>& pts, bool closed, float outwardSign) {
  const size_t n = pts.size();
  std::vector<P> normals(n);
  auto edgeNormal = [&](size_t a, size_t b) {
    P d{pts[b].x - pts[a].x, pts[b].y - pts[a].y};
    P nn = Normalised({d.y, -d.x});
    return P{nn.x * outwardSign, nn.y * outwardSign};
  };
  for (size_t i = 0; i < n; ++i) {
    bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
    P np = hasPrev ? edgeNormal((i + n - 1) % n, i) : P{0, 0};
    P nx = hasNext ? edgeNormal(i, (i + 1) % n) : P{0, 0};
    if (!hasPrev) np = nx;
    if (!hasNext) nx = np;
    P m = Normalised({np.x + nx.x, np.y + nx.y});
    // The two normals cancel where the line folds straight back on itself; the next edge's normal
    // then stands in for the missing direction.
    if (m.x == 0 && m.y == 0) m = nx;
    float cosHalf = m.x * nx.x + m.y * nx.y;
    // At a square corner cosHalf is about 0.707, so the miter is 1.414 long and both edges move by
    // exactly 1. The floor of 0.5 caps the length at 2.
    float len = 1.0f / std::max(cosHalf, 0.5f);
    normals[i] = {m.x * len, m.y * len};
  }
  return normals;
}
}  // namespace

SDL_Color ToSdl(const Rgba& c) { return SDL_Color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

Rgba Grey(const Rgba& c) {
  float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  Rgba g{l, l, l, c.a};
  return c.Mix(g, 0.8f).Mix(Rgba{0.75f, 0.75f, 0.75f, c.a}, 0.25f).Alpha(0.75f);
}

// Truncates, then clamps: radius 41 gives 28 points, radius 10 gives 7 and is raised to 12.
int Segments(float radiusPx) { return std::clamp(static_cast<int>(radiusPx * 0.7f), 12, 72); }

int ShapeBatch::Add(P p, const Rgba& c) {
  SDL_Vertex v;
  v.position = {p.x, p.y};
  v.color = ToSdl(c);
  v.tex_coord = {0, 0};
  verts_.push_back(v);
  return static_cast<int>(verts_.size()) - 1;
}

// The corners must go round the outline in order, because the quad is split along the line from a
// to c.
void ShapeBatch::Quad(int a, int b, int c, int d) {
  idx_.insert(idx_.end(), {a, b, c, a, c, d});
}

void ShapeBatch::Fill(const std::vector<P>& raw, Rgba centre, float feather, float grow, const std::vector<Rgba>* rim) {
  if (centre.a <= 0.002f && !rim) return;
  std::vector<P> pts = Clean(raw, true);
  const size_t n = pts.size();
  if (n < 3) return;
  float area = 0;
  P mean{0, 0};
  for (size_t i = 0; i < n; ++i) {
    const P& a = pts[i];
    const P& b = pts[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
    mean.x += a.x;
    mean.y += a.y;
  }
  if (std::fabs(area) < 1e-4f) return;
  mean = {mean.x / n, mean.y / n};
  std::vector<P> m = Miters(pts, true, area > 0 ? 1.0f : -1.0f);
  feather = std::max(feather, 0.01f);
  // The solid part must not shrink past the centre when the feather is wide (soft shadows).
  float inset = grow - feather * 0.5f;
  int c = Add(mean, centre);
  int first = static_cast<int>(verts_.size());
  for (size_t i = 0; i < n; ++i) {
    Rgba col = rim && rim->size() == n ? (*rim)[i] : centre;
    P in{pts[i].x + m[i].x * inset, pts[i].y + m[i].y * inset};
    if (inset < 0) {
      // Clamp so the inner point stays on the centre's side.
      float dx = pts[i].x - mean.x, dy = pts[i].y - mean.y;
      float ix = in.x - mean.x, iy = in.y - mean.y;
      if (ix * dx + iy * dy < 0) in = mean;
    }
    P out{pts[i].x + m[i].x * (grow + feather * 0.5f), pts[i].y + m[i].y * (grow + feather * 0.5f)};
    Add(in, col);
    Add(out, col.Alpha(0));
  }
  Inside(c, first, n);
  // The soft band around the inside: they do not overlap, and an opaque inside goes to the
  // renderer as one run (see DrawTo).
  for (size_t i = 0; i < n; ++i) {
    int a = first + static_cast<int>(2 * i), b = first + static_cast<int>(2 * ((i + 1) % n));
    Quad(a, a + 1, b + 1, b);
  }
}

// SDL's software renderer blends each triangle through a scratch picture the size of its
// bounding box, so a long thin wedge from the centre to a rounded corner costs a quarter of the
// whole shape. When some wedge's box is much larger than the wedge, every spoke from the centre
// is cut at the same shares of its length and the wedges are laid as short pieces between them:
// the same pixels, in boxes a fraction of the size. Neighbouring pieces share their corners
// exactly (a corner on another's edge would leave cracks).
void ShapeBatch::Inside(int c, int first, size_t n) {
  auto ring = [&](size_t i) { return first + static_cast<int>(2 * (i % n)); };
  int k = 1;
  const SDL_FPoint pc = verts_[c].position;
  for (size_t i = 0; i < n; ++i) {
    const SDL_FPoint pa = verts_[ring(i)].position, pb = verts_[ring(i + 1)].position;
    const float area = 0.5f * std::fabs((pa.x - pc.x) * (pb.y - pc.y) - (pb.x - pc.x) * (pa.y - pc.y));
    const float bw = std::max({pc.x, pa.x, pb.x}) - std::min({pc.x, pa.x, pb.x});
    const float bh = std::max({pc.y, pa.y, pb.y}) - std::min({pc.y, pa.y, pb.y});
    // Two triangles a piece, each in a box about 1/k of the wedge's each way.
    if (bw * bh >= kWedgeBoxPixels && area > 1) k = std::max(k, static_cast<int>(bw * bh / (4 * area)));
  }
  k = std::min(k, kMaxWedgePieces);
  if (k < 2) {
    for (size_t i = 0; i < n; ++i) idx_.insert(idx_.end(), {c, ring(i), ring(i + 1)});
    return;
  }
  // spokes[i * (k - 1) + j - 1]: the point j/k of the way from the centre to ring point i.
  std::vector<int> spokes(n * static_cast<size_t>(k - 1));
  const SDL_Vertex centre = verts_[c];
  for (size_t i = 0; i < n; ++i) {
    const SDL_Vertex rim = verts_[ring(i)];
    for (int j = 1; j < k; ++j) {
      float t = static_cast<float>(j) / static_cast<float>(k);
      auto mix = [t](Uint8 x, Uint8 y) { return (x + (static_cast<float>(y) - x) * t) / 255.0f; };
      spokes[i * (k - 1) + j - 1] =
          Add({centre.position.x + (rim.position.x - centre.position.x) * t,
               centre.position.y + (rim.position.y - centre.position.y) * t},
              Rgba{mix(centre.color.r, rim.color.r), mix(centre.color.g, rim.color.g), mix(centre.color.b, rim.color.b),
                   mix(centre.color.a, rim.color.a)});
    }
  }
  auto at = [&](size_t i, int j) { return j == k ? ring(i) : spokes[(i % n) * (k - 1) + j - 1]; };
  for (size_t i = 0; i < n; ++i) {
    idx_.insert(idx_.end(), {c, at(i, 1), at(i + 1, 1)});
    for (int j = 1; j < k; ++j) Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
  }
}

void ShapeBatch::Stroke(const std::vector<P>& raw, float width, Rgba color, bool closed) {
  if (color.a <= 0.002f || width <= 0) return;
  std::vector<P> pts = Clean(raw, closed);
  const size_t n = pts.size();
  if (n < 2) return;
  std::vector<P> m = Miters(pts, closed, 1.0f);
  float hw = width * 0.5f;
  // Width 3 gives a solid core out to 1 pixel and a fade ending at 2. Below width 1 the core
  // shrinks to the centre line, and only the fades remain.
  float inner = std::max(hw - 0.5f, 0.0f), outer = hw + 0.5f;
  int first = static_cast<int>(verts_.size());
  for (size_t i = 0; i < n; ++i) {
    const P& p = pts[i];
    Add({p.x + m[i].x * outer, p.y + m[i].y * outer}, color.Alpha(0));
    Add({p.x + m[i].x * inner, p.y + m[i].y * inner}, color);
    Add({p.x - m[i].x * inner, p.y - m[i].y * inner}, color);
    Add({p.x - m[i].x * outer, p.y - m[i].y * outer}, color.Alpha(0));
  }
  size_t segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    // Each point has four vertices across the line, giving three strips: fade, core, fade. Only a
    // closed line reaches the wrap to the first point.
    int a = first + static_cast<int>(4 * i), b = first + static_cast<int>(4 * ((i + 1) % n));
    Quad(a, a + 1, b + 1, b);
    Quad(a + 1, a + 2, b + 2, b + 1);
    Quad(a + 2, a + 3, b + 3, b + 2);
  }
}

void ShapeBatch::Flush() {
  if (!idx_.empty()) {
    DrawTo(r_);
    ++calls_;
  }
  verts_.clear();
  idx_.clear();
}

void ShapeBatch::Offset(float dx, float dy) {
  for (SDL_Vertex& v : verts_) {
    v.position.x += dx;
    v.position.y += dy;
  }
}

// Blending a triangle whose corners are all opaque gives its own colours: the software
// renderer writes such runs of triangles straight into the pixels, without the scratch picture
// and the blend per pixel it spends on a blended one.
void ShapeBatch::DrawTo(SDL_Renderer* r) const {
  if (idx_.empty()) return;
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  if (!IsSoftware(r) || SDL_GetRenderDrawBlendMode(r, &mode) != 0 || mode != SDL_BLENDMODE_BLEND) {
    SDL_RenderGeometry(r, nullptr, verts_.data(), static_cast<int>(verts_.size()), idx_.data(),
                       static_cast<int>(idx_.size()));
    return;
  }
  auto opaque = [&](size_t t) {
    return verts_[idx_[t]].color.a == 255 && verts_[idx_[t + 1]].color.a == 255 && verts_[idx_[t + 2]].color.a == 255;
  };
  size_t start = 0;
  bool run = opaque(0);
  for (size_t t = 3; t <= idx_.size(); t += 3) {
    if (t < idx_.size() && opaque(t) == run) continue;
    SDL_SetRenderDrawBlendMode(r, run ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, nullptr, verts_.data(), static_cast<int>(verts_.size()), idx_.data() + start,
                       static_cast<int>(t - start));
    start = t;
    if (t < idx_.size()) run = opaque(t);
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

}  // namespace sdlgfx
