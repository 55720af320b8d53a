// Draws the scene tree with SDL: the board through the camera, then the interface canvas.
#include "engine/sdl/SceneRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/sdl/Shapes.h"
#include "platform/Drawings.h"
#include "platform/DebugLog.h"

using sdlgfx::P;
using sdlgfx::Rgba;

namespace {

constexpr float kPi = 3.14159265358979f;

Rgba FromColor(const Color& c) { return Rgba::From(c); }

Rgba Grey(const Rgba& c) {
  float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  Rgba g{l, l, l, c.a};
  return c.Mix(g, 0.8f).Mix(Rgba{0.75f, 0.75f, 0.75f, c.a}, 0.25f).Alpha(0.75f);
}

using Face = PaintBox;

int Segments(float radiusPx) { return std::clamp(static_cast<int>(radiusPx * 0.7f), 12, 72); }

struct Look {
  bool pressed = false;
  bool disabled = false;
};

struct Run {
  std::string text;
  Rgba color;
};

bool ParseHexColor(const std::string& s, size_t pos, size_t len, Rgba& out) {
  if (len != 6 && len != 8) return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < len / 2; ++i) {
    unsigned x = 0;
    for (size_t j = 0; j < 2; ++j) {
      char ch = s[pos + i * 2 + j];
      x <<= 4;
      if (ch >= '0' && ch <= '9') x |= static_cast<unsigned>(ch - '0');
      else if (ch >= 'a' && ch <= 'f') x |= static_cast<unsigned>(ch - 'a' + 10);
      else if (ch >= 'A' && ch <= 'F') x |= static_cast<unsigned>(ch - 'A' + 10);
      else return false;
    }
    v[i] = x;
  }
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

// Splits `<color=#rrggbb>..</color>` mark-up into coloured runs, line by line. A tag that
// does not parse stays in the text as written, so a typo shows instead of vanishing.
std::vector<std::vector<Run>> ParseMarkup(const std::string& s, const Rgba& base) {
  std::vector<std::vector<Run>> lines(1);
  std::vector<Rgba> stack{base};
  std::string cur;
  auto flush = [&] {
    if (!cur.empty()) lines.back().push_back({cur, stack.back()});
    cur.clear();
  };
  for (size_t i = 0; i < s.size();) {
    char ch = s[i];
    if (ch == '\n') {
      flush();
      lines.emplace_back();
      ++i;
      continue;
    }
    if (ch == '\r') {
      ++i;
      continue;
    }
    if (ch == '<') {
      if (s.compare(i, 8, "</color>") == 0) {
        flush();
        if (stack.size() > 1) stack.pop_back();
        i += 8;
        continue;
      }
      if (s.compare(i, 8, "<color=#") == 0) {
        size_t close = s.find('>', i + 8);
        Rgba c;
        if (close != std::string::npos && ParseHexColor(s, i + 8, close - (i + 8), c)) {
          flush();
          stack.push_back({c.r, c.g, c.b, c.a * base.a});
          i = close + 1;
          continue;
        }
      }
    }
    cur.push_back(ch);
    ++i;
  }
  flush();
  return lines;
}

uint64_t Mix64(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}
uint64_t HashF(uint64_t h, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return Mix64(h, bits);
}
uint64_t HashS(uint64_t h, const std::string& s) { return Mix64(h, std::hash<std::string>{}(s)); }
uint64_t HashC(uint64_t h, const Color& c) { return HashF(HashF(HashF(HashF(h, c.r), c.g), c.b), c.a); }
uint64_t HashV(uint64_t h, const Vec3& v) { return HashF(HashF(HashF(h, v.x), v.y), v.z); }

void HashTree(const SceneObject* o, uint64_t& h) {
  if (!o->ActiveSelf() || o->IsDestroyed()) return;
  h = Mix64(h, o->Id());
  h = HashV(h, o->localPosition);
  h = HashV(h, o->localScale);
  h = HashF(h, o->localRotation);
  if (o->sprite) h = Mix64(HashC(HashS(h, o->sprite->sprite), o->sprite->color), static_cast<uint64_t>(o->sprite->order));
  if (o->text) {
    h = HashC(HashF(HashS(h, o->text->text), o->text->fontSize), o->text->color);
    h = Mix64(h, static_cast<uint64_t>(o->text->align * 2 + (o->text->bold ? 1 : 0) + 8));
  }
  if (o->rect) h = HashF(HashF(h, o->rect->width), o->rect->height);
  if (o->button) h = Mix64(h, (o->button->pressed ? 1u : 0u) | (o->button->interactable ? 2u : 0u));
  if (o->scroll) h = HashF(HashF(h, o->scroll->contentHeight), o->scroll->verticalNormalizedPosition);
  if (o->particles) {
    h = Mix64(h, o->particles->particles.size());
    for (const Particle& p : o->particles->particles) h = HashF(HashV(h, p.position), p.life);
  }
  h = Mix64(h, 0x5b);  // children begin
  for (const auto& c : o->Children()) HashTree(c.get(), h);
  h = Mix64(h, 0x5d);  // children end
}

}  // namespace

// ---------------------------------------------------------------------------------------

struct SceneRenderer::Impl {
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t lastUse = 0;
  };

  SDL_Renderer* r;
  sdlgfx::ShapeBatch batch;
  std::string fontDir;
  std::map<std::pair<int, bool>, TTF_Font*> fonts;
  bool ttfReady = false;
  bool fontWarned = false;
  std::unordered_map<std::string, TextEntry> texts;
  uint64_t renders = 0;
  uint64_t draws = 0;
  int lastCalls = 0;

  Engine* e = nullptr;
  float ppu = 1;   // screen pixels per world unit
  float k = 1;     // screen pixels per canvas pixel
  std::vector<SDL_Rect> clips;

  Impl(SDL_Renderer* renderer, std::string dir) : r(renderer), batch(renderer), fontDir(std::move(dir)) {
    ttfReady = TTF_Init() == 0;
    if (!ttfReady) DebugLog::Log(std::string("Text drawing is off: TTF_Init failed: ") + TTF_GetError());
  }

  ~Impl() {
    DropLayer();
    for (auto& [key, entry] : faces)
      if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : texts)
      if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& [key, font] : fonts)
      if (font) TTF_CloseFont(font);
    if (ttfReady) TTF_Quit();
  }

  // ---- text ----

  TTF_Font* Font(int px, bool bold) {
    auto key = std::make_pair(px, bold);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    TTF_Font* font = nullptr;
    if (ttfReady) {
      std::string path = fontDir + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
      font = TTF_OpenFont(path.c_str(), px);
      if (!font && !fontWarned) {
        fontWarned = true;
        DebugLog::Log("Cannot open font " + path + ": " + TTF_GetError() + "; texts are not drawn");
      }
    }
    fonts[key] = font;  // a failure is remembered too, so it is not retried every frame
    return font;
  }

  // The cache is keyed on the opaque colour: fading texts change only the alpha modulation,
  // so a fade does not render a new texture every frame.
  TextEntry* Text(const std::string& s, int px, const Rgba& c, bool bold) {
    SDL_Color col = sdlgfx::ToSdl({c.r, c.g, c.b, 1});
    char prefix[48];
    std::snprintf(prefix, sizeof prefix, "%d|%02x%02x%02x|%d|", px, col.r, col.g, col.b, bold ? 1 : 0);
    std::string key = prefix + s;
    auto it = texts.find(key);
    if (it != texts.end()) {
      it->second.lastUse = draws;
      return &it->second;
    }
    TTF_Font* font = Font(px, bold);
    if (!font) return nullptr;
    TextEntry entry;
    entry.lastUse = draws;
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font, s.c_str(), col);
    ++renders;
    if (surf) {
      entry.texture = SDL_CreateTextureFromSurface(r, surf);
      entry.w = surf->w;
      entry.h = surf->h;
      SDL_FreeSurface(surf);
      if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    } else {
      // Blank runs (only spaces) and broken UTF-8 still take their room on the line.
      int w = 0, h = 0;
      if (TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0) {
        entry.w = w;
        entry.h = h;
      }
    }
    return &texts.emplace(std::move(key), entry).first->second;
  }

  void EvictTexts() {
    // Texts unused for a few seconds go; counters that tick every frame would otherwise pile up.
    if (draws % 120 != 0 && texts.size() < 1500) return;
    for (auto it = texts.begin(); it != texts.end();) {
      if (it->second.lastUse + 240 < draws || (texts.size() >= 1500 && it->second.lastUse != draws)) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = texts.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Draws a text block centred on (cx, cy); boxW/boxH (pixels, 0 for none) are the rectangle
  // it is aligned in and shrunk to fit.
  void DrawText(const TextElement& t, float cx, float cy, float px, float boxW, float boxH, const Look& look) {
    if (t.text.empty() || px < 3) return;
    int ipx = std::clamp(static_cast<int>(std::lround(px)), 3, 512);
    Rgba base = FromColor(t.color);
    if (look.disabled) base = Grey(base);
    if (base.a <= 0.002f) return;
    TTF_Font* font = Font(ipx, t.bold);
    if (!font) return;
    auto lines = ParseMarkup(t.text, base);
    struct Placed {
      TextEntry* entry;
      float alpha;
    };
    std::vector<std::vector<Placed>> placed(lines.size());
    std::vector<float> widths(lines.size(), 0);
    float maxW = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      for (const Run& run : lines[i]) {
        TextEntry* te = Text(run.text, ipx, run.color, t.bold);
        if (!te) continue;
        placed[i].push_back({te, run.color.a});
        widths[i] += static_cast<float>(te->w);
      }
      maxW = std::max(maxW, widths[i]);
    }
    float skip = static_cast<float>(TTF_FontLineSkip(font));
    float blockH = skip * static_cast<float>(lines.size());
    float fit = 1;
    if (boxW > 0 && maxW > boxW) fit = std::min(fit, boxW / maxW);
    if (boxH > 0 && blockH > boxH) fit = std::min(fit, boxH / blockH);
    batch.Flush();
    float y = cy - blockH * fit * 0.5f;
    for (size_t i = 0; i < lines.size(); ++i) {
      float lw = widths[i] * fit;
      float x;
      float halfBox = boxW > 0 ? boxW * 0.5f : 0;
      if (t.align < 0) x = cx - halfBox;
      else if (t.align > 0) x = cx + halfBox - lw;
      else x = cx - lw * 0.5f;
      // Whole pixels keep unscaled glyphs crisp.
      if (fit == 1) x = std::round(x);
      float ly = fit == 1 ? std::round(y) : y;
      for (const Placed& p : placed[i]) {
        if (p.entry->texture) {
          SDL_SetTextureAlphaMod(p.entry->texture, static_cast<uint8_t>(std::lround(std::clamp(p.alpha, 0.0f, 1.0f) * 255)));
          SDL_FRect dst{x, ly, p.entry->w * fit, p.entry->h * fit};
          SDL_RenderCopyF(r, p.entry->texture, nullptr, &dst);
        }
        x += p.entry->w * fit;
      }
      y += skip * fit;
    }
  }

  // ---- faces ----

  // The drawing primitives, as the registered pictures see them.
  struct ScenePainter final : Painter {
    Impl& m;
    explicit ScenePainter(Impl& impl) : m(impl) {}
    void Polygon(const std::vector<PaintPoint>& pts, Rgba centre, float feather, float grow,
                 const std::vector<Rgba>* rim) override {
      m.batch.Fill(pts, centre, feather, grow, rim);
    }
    void Polyline(const std::vector<PaintPoint>& pts, float width, Rgba color, bool closed) override {
      m.batch.Stroke(pts, width, color, closed);
    }
    void Text(const std::string& text, PaintPoint centre, float px, Rgba color, bool bold) override {
      TextElement t;
      t.text = text;
      t.color = Color{color.r, color.g, color.b, color.a};
      t.bold = bold;
      m.DrawText(t, centre.x, centre.y, px, 0, 0, Look{});
    }
    void Image(const std::string& name, const PaintBox& box, Rgba tint) override { m.DrawFace(name, box, tint); }
  };
  ScenePainter painter{*this};

  // What an unknown picture name draws: a plain rounded box, so a missing picture shows.
  void PlainBox(const Face& f, Rgba col) {
    float hw = std::fabs(f.w) * 0.5f, hh = std::fabs(f.h) * 0.5f;
    float rad = std::min(std::min(hw, hh) * 0.25f, 12 * f.unit);
    batch.Fill(f.MapPixels(Outlines::RoundRect(-hw, -hh, hw, hh, rad, 4)), col);
  }

  // ---- face cache ----

  // The board's faces, drawn once per size and colour into a texture and then only copied:
  // their soft edges and shadows are most of the drawing work of a frame, above all for the
  // software renderer, which fills triangles pixel by pixel.
  struct FaceEntry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int ox = 0, oy = 0;  // the face's centre in the texture
    int sightings = 0;
    bool failed = false;
    uint64_t lastUse = 0;
  };
  std::unordered_map<std::string, FaceEntry> faces;
  uint64_t faceRenders = 0;
  float screenW = 0, screenH = 0;

  void EvictFaces() {
    if (draws % 120 != 0 && faces.size() < 256) return;
    for (auto it = faces.begin(); it != faces.end();) {
      if (it->second.lastUse + 240 < draws || (faces.size() >= 256 && it->second.lastUse != draws)) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = faces.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Renders the face at the origin on black and on white with a software renderer of its
  // own: the two pictures give each pixel's coverage and its colour exactly, which drawing
  // onto a transparent texture would not (the blend darkens soft edges there).
  bool MakeFaceTexture(const Drawing& drawing, Face f, Rgba tint, FaceEntry& entry) {
    f.cx = f.cy = 0;
    f.c = 1;
    f.s = 0;
    sdlgfx::ShapeBatch shapes(nullptr);
    std::swap(batch, shapes);
    drawing.draw(painter, f, tint);
    std::swap(batch, shapes);
    const auto& v = shapes.Vertices();
    if (v.empty()) return false;
    float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
    for (const SDL_Vertex& p : v) {
      x0 = std::min(x0, p.position.x);
      y0 = std::min(y0, p.position.y);
      x1 = std::max(x1, p.position.x);
      y1 = std::max(y1, p.position.y);
    }
    int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
    int w = static_cast<int>(std::ceil(x1)) + 1 - ix0, h = static_cast<int>(std::ceil(y1)) + 1 - iy0;
    if (w <= 0 || h <= 0 || w > 2048 || h > 2048) return false;
    shapes.Offset(static_cast<float>(-ix0), static_cast<float>(-iy0));
    SDL_Surface* on[2] = {SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888),
                          SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
    bool ok = on[0] && on[1];
    for (int i = 0; ok && i < 2; ++i) {
      SDL_Renderer* sr = SDL_CreateSoftwareRenderer(on[i]);
      if (!sr) {
        ok = false;
        break;
      }
      SDL_SetRenderDrawBlendMode(sr, SDL_BLENDMODE_BLEND);
      Uint8 bg = i == 0 ? 0 : 255;
      SDL_SetRenderDrawColor(sr, bg, bg, bg, 255);
      SDL_RenderClear(sr);
      shapes.DrawTo(sr);
      SDL_RenderFlush(sr);
      SDL_DestroyRenderer(sr);
    }
    SDL_Surface* out = ok ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    if (out) {
      for (int y = 0; y < h; ++y) {
        const auto* b = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(on[0]->pixels) + y * on[0]->pitch);
        const auto* wt = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(on[1]->pixels) + y * on[1]->pitch);
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) {
          int sum = 0;
          int bc[3];
          for (int c = 0; c < 3; ++c) {
            bc[c] = static_cast<int>(b[x] >> (16 - 8 * c) & 0xff);
            sum += static_cast<int>(wt[x] >> (16 - 8 * c) & 0xff) - bc[c];
          }
          // On white the background shows through by (1 - coverage); on black the colour
          // is premultiplied by the coverage.
          int a = std::clamp(255 - (sum + 1) / 3, 0, 255);
          uint32_t px = 0;
          if (a > 0) {
            px = static_cast<uint32_t>(a) << 24;
            for (int c = 0; c < 3; ++c)
              px |= static_cast<uint32_t>(std::min(255, (bc[c] * 255 + a / 2) / a)) << (16 - 8 * c);
          }
          d[x] = px;
        }
      }
      entry.texture = SDL_CreateTextureFromSurface(r, out);
      SDL_FreeSurface(out);
    }
    for (SDL_Surface* sf : on)
      if (sf) SDL_FreeSurface(sf);
    if (!entry.texture) return false;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    entry.w = w;
    entry.h = h;
    entry.ox = -ix0;
    entry.oy = -iy0;
    ++faceRenders;
    return true;
  }

  // True when the face was copied from the cache. Only unrotated faces of a size seen at
  // least twice are cached: a size seen once is most likely a frame of a scaling tween.
  bool DrawCachedFace(const std::string& name, const Drawing& drawing, const Face& f, Rgba tint) {
    if (!drawing.cacheable || f.s != 0 || f.c != 1 || f.w <= 0 || f.h <= 0) return false;
    int qw = static_cast<int>(std::lround(f.w)), qh = static_cast<int>(std::lround(f.h));
    if (qw < 4 || qh < 4 || qw > 1024 || qh > 1024) return false;
    SDL_Color c = sdlgfx::ToSdl(tint);
    char key[96];
    std::snprintf(key, sizeof key, "%s|%d|%d|%02x%02x%02x%02x", name.c_str(), qw, qh, c.r, c.g, c.b, c.a);
    FaceEntry& entry = faces[key];
    entry.lastUse = draws;
    if (!entry.texture) {
      if (entry.failed || ++entry.sightings < 2) return false;
      Face sized = f;
      sized.w = static_cast<float>(qw);
      sized.h = static_cast<float>(qh);
      if (!MakeFaceTexture(drawing, sized, tint, entry)) {
        entry.failed = true;
        return false;
      }
    }
    batch.Flush();
    // Whole pixels: the software renderer copies unscaled textures pixel for pixel.
    SDL_Rect dst{static_cast<int>(std::lround(f.cx)) - entry.ox, static_cast<int>(std::lround(f.cy)) - entry.oy,
                 entry.w, entry.h};
    SDL_RenderCopy(r, entry.texture, nullptr, &dst);
    return true;
  }

  // A face wholly off the screen (a panel slid away) is not tessellated at all; the bound is
  // generous enough for shadows, glows and any rotation.
  bool OffScreen(const Face& f) const {
    if (screenW <= 0 || screenH <= 0) return false;
    float reach = 0.75f * std::max(std::fabs(f.w), std::fabs(f.h)) + 64 * f.unit + 4;
    return f.cx + reach < 0 || f.cx - reach > screenW || f.cy + reach < 0 || f.cy - reach > screenH;
  }

  void DrawFace(const std::string& name, const Face& f, Rgba tint) {
    if (tint.a <= 0.002f || f.MinPx() < 0.5f) return;
    const Drawing* drawing = Drawings::Find(name);
    if (f.disabled) tint = Grey(tint);
    else if (f.pressed && !(drawing && drawing->drawsPressed)) tint = tint.Scaled(0.85f);
    if (OffScreen(f)) return;
    if (!drawing) return PlainBox(f, tint);
    if (DrawCachedFace(name, *drawing, f, tint)) return;
    drawing->draw(painter, f, tint);
  }

  // ---- particles ----

  void DrawParticles(const SceneObject* o, bool ui, Vec3 canvasOffset, bool disabled) {
    const ParticleEmitter& pe = *o->particles;
    const ParticleLook* look = Drawings::FindParticle(pe.kind);
    Vec3 scale = o->LossyScale();
    float unitPx = (ui ? k : ppu) * std::fabs(scale.x);
    for (const Particle& p : pe.particles) {
      float t = p.maxLife > 0 ? std::clamp(p.life / p.maxLife, 0.0f, 1.0f) : 1;
      Vec3 wp = o->TransformPoint(p.position);
      Vec3 s = ui ? e->CanvasToScreen(wp + canvasOffset) : e->WorldToScreen(wp);
      Rgba col = FromColor(p.color);
      if (disabled) col = Grey(col);
      float size = p.size * unitPx;
      Face f;
      float rot = (o->Rotation() + p.rotation) * kPi / 180;
      f.cx = s.x;
      f.cy = s.y;
      f.c = std::cos(rot);
      f.s = std::sin(rot);
      f.w = f.h = size;
      f.unit = ui ? k : ppu / 100;
      if (look) {
        look->draw(painter, f, col, t);
      } else {  // round drops that shrink and fade
        float rad = size * 0.5f * (1 - 0.5f * t);
        batch.Fill(Outlines::Ellipse({s.x, s.y}, rad, rad, Segments(rad)), col.Alpha(1 - t));
      }
    }
  }

  // ---- world ----

  struct Item {
    float z;
    int order;
    int kind;  // 0 sprite, 1 text, 2 particles: at equal depth and order, labels go over faces
    size_t seq;
    SceneObject* o;
  };

  void CollectWorld(SceneObject* o, std::vector<Item>& items) {
    if (!o->ActiveSelf() || o->IsDestroyed()) return;
    float z = o->Position().z;
    int order = o->sprite ? o->sprite->order : 0;
    if (o->sprite) items.push_back({z, order, 0, items.size(), o});
    if (o->text) items.push_back({z, order, 1, items.size(), o});
    if (o->particles && !o->particles->particles.empty()) items.push_back({z, order, 2, items.size(), o});
    for (const auto& c : o->Children()) CollectWorld(c.get(), items);
  }

  Face WorldFace(const SceneObject* o) const {
    Vec3 s = e->WorldToScreen(o->Position());
    Vec3 sc = o->LossyScale();
    float deg = o->Rotation();
    Face f;
    f.cx = s.x;
    f.cy = s.y;
    if (deg != 0) {
      f.c = std::cos(deg * kPi / 180);
      f.s = std::sin(deg * kPi / 180);
    }
    const Drawing* drawing = Drawings::Find(o->sprite->sprite);
    float base = drawing ? drawing->worldSize : 1.0f;
    f.w = base * sc.x * ppu;
    f.h = base * sc.y * ppu;
    f.unit = ppu / 100 * std::fabs(sc.x);
    return f;
  }

  // ---- back layer ----

  static constexpr size_t kMinLayerSprites = 16;  // a small board is cheaper to draw than to copy whole
  static constexpr float kBackDepth = 0.1f;
  SDL_Texture* layer = nullptr;
  int layerW = 0, layerH = 0;
  bool layerValid = false;
  uint64_t layerHash = 0, lastBackHash = 0;
  uint64_t layerRenders = 0;
  Rgba bg;

  void DropLayer() {
    if (layer) SDL_DestroyTexture(layer);
    layer = nullptr;
    layerValid = false;
  }

  // True when the first n items were drawn from the layer picture (made afresh when they
  // held still since the last frame; while they move they are drawn one by one).
  bool DrawBackLayer(const std::vector<Item>& items, size_t n) {
    uint64_t h = Mix64(HashF(HashF(HashF(HashF(7, screenW), screenH), bg.r * 3 + bg.g * 5 + bg.b * 7), ppu), n);
    for (size_t i = 0; i < n; ++i) {
      const SceneObject* o = items[i].o;
      h = Mix64(h, static_cast<uint64_t>(items[i].kind));
      h = HashV(HashV(HashF(h, o->Rotation()), e->WorldToScreen(o->Position())), o->LossyScale());
      if (items[i].kind == 0) {
        h = HashC(HashS(h, o->sprite->sprite), o->sprite->color);
      } else {
        h = HashC(HashF(HashS(h, o->text->text), o->text->fontSize), o->text->color);
        h = Mix64(h, static_cast<uint64_t>(o->text->align * 2 + (o->text->bold ? 1 : 0) + 8));
        if (o->rect) h = HashF(HashF(h, o->rect->width), o->rect->height);
      }
    }
    if (!(layerValid && h == layerHash)) {
      bool still = h == lastBackHash;
      lastBackHash = h;
      if (!still || !MakeLayer(items, n)) return false;
      layerHash = h;
    }
    SDL_RenderCopy(r, layer, nullptr, nullptr);
    return true;
  }

  bool MakeLayer(const std::vector<Item>& items, size_t n) {
    int w = static_cast<int>(screenW), h = static_cast<int>(screenH);
    if (w <= 0 || h <= 0) return false;
    if (!layer || layerW != w || layerH != h) {
      DropLayer();
      layer = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
      if (!layer) return false;
      layerW = w;
      layerH = h;
      // Opaque: copied over whatever is there, without blending a single pixel.
      SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_NONE);
    }
    layerValid = false;
    batch.Flush();
    if (SDL_SetRenderTarget(r, layer) != 0) return false;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_Color c = sdlgfx::ToSdl(bg);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
    SDL_RenderClear(r);
    for (size_t i = 0; i < n; ++i) DrawItem(items[i]);
    batch.Flush();
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    layerValid = true;
    ++layerRenders;
    return true;
  }

  void DrawItem(const Item& it) {
    Look none;
    SceneObject* o = it.o;
    Vec3 s = e->WorldToScreen(o->Position());
    Vec3 sc = o->LossyScale();
    if (it.kind == 0) {
      DrawFace(o->sprite->sprite, WorldFace(o), FromColor(o->sprite->color));
    } else if (it.kind == 1) {
      float px = o->text->fontSize / 100.0f * ppu * std::fabs(sc.y);
      float boxW = o->rect ? o->rect->width / 100.0f * ppu * std::fabs(sc.x) : 0;
      float boxH = o->rect ? o->rect->height / 100.0f * ppu * std::fabs(sc.y) : 0;
      DrawText(*o->text, s.x, s.y, px, boxW, boxH, none);
    } else {
      DrawParticles(o, false, {}, false);
    }
  }

  void DrawWorld() {
    std::vector<Item> items;
    for (const auto& c : e->WorldRoot()->Children()) CollectWorld(c.get(), items);
    // Farther (larger z) first: the background layer at z 2 lies behind the tiles at z 0.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.z != b.z) return a.z > b.z;
      if (a.order != b.order) return a.order < b.order;
      if (a.kind != b.kind) return a.kind < b.kind;
      return a.seq < b.seq;
    });
    size_t start = 0;
    // The farthest faces and texts (the board's cells and their labels just in front) rarely
    // change: while they hold still they are kept as one opaque picture, copied in place of
    // the clear and of every cell.
    size_t back = 0;
    while (back < items.size() && items[back].kind != 2 && items[back].z >= items[0].z - kBackDepth) ++back;
    if (back >= kMinLayerSprites && DrawBackLayer(items, back)) start = back;
    for (size_t i = start; i < items.size(); ++i) DrawItem(items[i]);
    batch.Flush();
  }

  // ---- canvas ----

  SDL_Rect ScreenRect(const SceneObject* o, Vec3 offset) const {
    Vec3 c = e->CanvasToScreen(o->Position() + offset);
    Vec3 sc = o->LossyScale();
    float w = o->rect->width * std::fabs(sc.x) * k, h = o->rect->height * std::fabs(sc.y) * k;
    int x0 = static_cast<int>(std::floor(c.x - w / 2)), y0 = static_cast<int>(std::floor(c.y - h / 2));
    int x1 = static_cast<int>(std::ceil(c.x + w / 2)), y1 = static_cast<int>(std::ceil(c.y + h / 2));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }

  void PushClip(SDL_Rect rc) {
    batch.Flush();
    if (!clips.empty()) {
      SDL_Rect out;
      if (!SDL_IntersectRect(&clips.back(), &rc, &out)) out = {0, 0, 0, 0};
      rc = out;
    }
    clips.push_back(rc);
    SDL_RenderSetClipRect(r, &clips.back());
  }

  void PopClip() {
    batch.Flush();
    clips.pop_back();
    SDL_RenderSetClipRect(r, clips.empty() ? nullptr : &clips.back());
  }

  // Interface elements draw in tree order: later siblings and children on top.
  void DrawUi(SceneObject* o, Vec3 offset, Look look) {
    if (!o->ActiveSelf() || o->IsDestroyed()) return;
    if (o->button) {
      look.disabled = look.disabled || !o->button->interactable;
      if (o->button->pressed && !look.pressed) {
        look.pressed = true;
        // The pressed button and its label sink a little (as far as Pill sinks its face).
        float h = o->rect ? o->rect->height * std::fabs(o->LossyScale().y) : 100;
        offset.y -= std::min(8.0f, h * 0.15f) * 0.6f;
      }
    }
    Vec3 s = e->CanvasToScreen(o->Position() + offset);
    Vec3 sc = o->LossyScale();
    float w = (o->rect ? o->rect->width : 100) * sc.x * k;
    float h = (o->rect ? o->rect->height : 100) * sc.y * k;
    if (o->sprite) {
      float rot = o->Rotation() * kPi / 180;
      Face f;
      f.cx = s.x;
      f.cy = s.y;
      f.c = std::cos(rot);
      f.s = std::sin(rot);
      f.pressed = look.pressed;
      f.disabled = look.disabled;
      f.w = w;
      f.h = h;
      f.unit = k * std::fabs(sc.y);
      DrawFace(o->sprite->sprite, f, FromColor(o->sprite->color));
    }
    if (o->text) {
      float px = o->text->fontSize * k * std::fabs(sc.y);
      DrawText(*o->text, s.x, s.y, px, o->rect ? std::fabs(w) : 0, o->rect ? std::fabs(h) : 0, look);
    }
    if (o->particles && !o->particles->particles.empty()) DrawParticles(o, true, offset, look.disabled);
    if (o->scroll && o->rect) {
      PushClip(ScreenRect(o, offset));
      // The engine places the content (child 0) from the scroll position; here it is clipped.
      for (int i = 0; i < o->ChildCount(); ++i) DrawUi(o->Child(i), offset, look);
      PopClip();
    } else {
      for (const auto& c : o->Children()) DrawUi(c.get(), offset, look);
    }
  }

  void Begin(Engine& engine) {
    e = &engine;
    ++draws;
    ppu = static_cast<float>(engine.ScreenHeight()) / std::max(0.001f, engine.ViewHeight());
    k = engine.CanvasScale();
    clips.clear();
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    batch = sdlgfx::ShapeBatch(r);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    screenW = static_cast<float>(ow);
    screenH = static_cast<float>(oh);
    EvictTexts();
    EvictFaces();
  }
};

// ---------------------------------------------------------------------------------------

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::string fontDir)
    : impl_(std::make_unique<Impl>(renderer, std::move(fontDir))) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(Engine& engine) {
  Impl& m = *impl_;
  m.bg = FromColor(background);
  m.Begin(engine);
  SDL_Color bg = sdlgfx::ToSdl(FromColor(background));
  SDL_SetRenderDrawColor(m.r, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(m.r);
  if (engine.WorldRoot()) m.DrawWorld();
  if (engine.Canvas())
    for (const auto& c : engine.Canvas()->Children()) m.DrawUi(c.get(), {}, Look{});
  m.batch.Flush();
  m.lastCalls = m.batch.Calls();
  m.e = nullptr;
}

uint64_t SceneRenderer::TextRenders() const { return impl_->renders; }
size_t SceneRenderer::CachedTexts() const { return impl_->texts.size(); }
uint64_t SceneRenderer::FaceRenders() const { return impl_->faceRenders; }
void SceneRenderer::DropPictures() { impl_->DropLayer(); }
uint64_t SceneRenderer::LayerRenders() const { return impl_->layerRenders; }
bool SceneRenderer::FontsAvailable() const { return impl_->Font(24, false) != nullptr; }
int SceneRenderer::LastBatchCalls() const { return impl_->lastCalls; }

uint64_t SceneRenderer::Signature(const Engine& engine) {
  uint64_t h = 1469598103934665603ULL;
  h = Mix64(h, static_cast<uint64_t>(engine.ScreenWidth()) << 32 | static_cast<uint32_t>(engine.ScreenHeight()));
  h = HashF(HashV(h, engine.camera.position), engine.camera.orthographicSize);
  if (engine.WorldRoot()) HashTree(engine.WorldRoot(), h);
  if (engine.Canvas()) HashTree(engine.Canvas(), h);
  return h;
}
