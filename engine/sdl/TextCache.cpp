// Fonts, the cache of rendered text runs, and the layout of a text block with colour mark-up.
#include "engine/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/sdl/TextMarkup.h"
#include "platform/DebugLog.h"

using sdlgfx::Rgba;
using sdlgfx::MarkupSpan;

// Draws text blocks by rendering each coloured run once into a texture and copying that
// afterwards. Prepare, Draw and Extent split the text with the same ParseMarkup call and look runs
// up under the same Key, so Draw finds what Prepare rendered and Extent can measure it. Line skips
// are shared through skips_, which Prepare and Draw fill and Extent only reads. If SDL_ttf does
// not start, no font is opened and nothing is drawn.
TextCache::TextCache(SDL_Renderer* renderer, std::string fontDir) : r_(renderer), fontDir_(std::move(fontDir)) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) DebugLog::Log(std::string("Text drawing is off: TTF_Init failed: ") + TTF_GetError());
}

TextCache::~TextCache() {
  // The order matters: textures and fonts go while their libraries still run, and TTF_Quit comes
  // last, only to match a TTF_Init that succeeded. The renderer must still exist here, since
  // destroying it frees its textures too.
  texts_.Clear();
  for (OpenFont& f : fonts_)
    if (f.font) TTF_CloseFont(f.font);
  if (ttfReady_) TTF_Quit();
}

void TextCache::Release::operator()(Entry& e) const {
  if (e.texture) SDL_DestroyTexture(e.texture);
  e.texture = nullptr;
}

TTF_Font* TextCache::Font(int px, bool bold) {
  OpenFont& f = fonts_[bold ? 1 : 0];
  if (!f.tried) {
    f.tried = true;  // a failure is remembered too, so it is not retried every frame
    if (ttfReady_) {
      std::string path = fontDir_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
      f.font = TTF_OpenFont(path.c_str(), px);
      f.px = px;
      if (!f.font && !fontWarned_) {
        fontWarned_ = true;
        DebugLog::Log("Cannot open font " + path + ": " + TTF_GetError() + "; texts are not drawn");
      }
    }
  }
  if (f.font && f.px != px) {
    // After a failed resize f.px keeps the old size, so the next call for this size tries again.
    if (TTF_SetFontSize(f.font, px) != 0) return nullptr;
    f.px = px;
  }
  return f.font;
}

std::string TextCache::Key(const std::string& s, int px, const Rgba& c, bool bold) {
  Rgba solid = c;
  solid.a = 1;
  SDL_Color col = sdlgfx::ToSdl(solid);
  char prefix[48];
  // Bold red "Hi" at 20 pixels gives "20|ff0000|1|Hi". The text comes last, so a "|" inside it
  // cannot be taken for a field. Alpha is not part of the key.
  std::snprintf(prefix, sizeof prefix, "%d|%02x%02x%02x|%d|", px, col.r, col.g, col.b, bold ? 1 : 0);
  return prefix + s;
}

// The cache is keyed on the opaque colour: fading texts change only the alpha modulation,
// so a fade does not render a new texture every frame.
TextCache::Entry* TextCache::Run(const std::string& s, int px, const Rgba& c, bool bold, uint64_t draw) {
  SDL_Color col = sdlgfx::ToSdl({c.r, c.g, c.b, 1});
  std::string key = Key(s, px, c, bold);
  if (Entry* hit = texts_.Find(key, draw)) return hit;
  TTF_Font* font = Font(px, bold);
  if (!font) return nullptr;
  Entry entry;
  SDL_Surface* surf = TTF_RenderUTF8_Blended(font, s.c_str(), col);
  ++renders_;
  if (surf) {
    entry.texture = SDL_CreateTextureFromSurface(r_, surf);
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
  // An entry is stored even when it got no texture, so a blank or failed run is not rendered again
  // while it stays cached.
  return &texts_.Insert(std::move(key), entry, draw);
}

Prepared TextCache::Prepare(const std::string& text, bool bold, Rgba base, float px, uint64_t draw, uint64_t keepDraws,
                            bool mayRender) {
  if (text.empty() || px < 3 || base.a <= 0.002f) return Prepared::Held;  // draws nothing
  // 19.6 becomes 20, so nearly equal sizes share textures. Draw and Extent must round and clamp
  // the same way, or their keys would miss what is rendered here.
  int ipx = std::clamp(static_cast<int>(std::lround(px)), 3, 512);
  auto lines = sdlgfx::ParseMarkup(text, base);
  bool missing = false;
  // The loop goes on after a missing run, so that the runs already cached are also looked up with
  // the later draw number.
  for (const auto& line : lines)
    for (const MarkupSpan& run : line)
      if (!texts_.Find(Key(run.text, ipx, run.color, bold), draw + keepDraws)) missing = true;
  if (!missing) return Prepared::Held;
  if (!mayRender) return Prepared::Later;
  TTF_Font* font = Font(ipx, bold);
  // Without a font no later draw could render the runs either, so this does not answer Later.
  if (!font) return Prepared::Held;
  // Extent lays the text out with its line skip, as Draw records it.
  skips_[ipx * 2 + (bold ? 1 : 0)] = TTF_FontLineSkip(font);
  for (const auto& line : lines)
    for (const MarkupSpan& run : line) Run(run.text, ipx, run.color, bold, draw + keepDraws);
  return Prepared::Made;
}

void TextCache::Draw(sdlgfx::ShapeBatch& batch, const std::string& text, bool bold, int align, Rgba base, float cx,
                   float cy, float px, float boxW, float boxH, uint64_t draw) {
  if (text.empty() || px < 3) return;
  int ipx = std::clamp(static_cast<int>(std::lround(px)), 3, 512);
  if (base.a <= 0.002f) return;
  TTF_Font* font = Font(ipx, bold);
  if (!font) return;
  auto lines = sdlgfx::ParseMarkup(text, base);
  struct Placed {
    Entry* entry;
    float alpha;
  };
  // Two passes: the runs are fetched and measured first, because the shrink factor and each line's
  // start depend on the widths. The entry pointers are held across further Run calls, so entries
  // must stay in place until the block is painted.
  std::vector<std::vector<Placed>> placed(lines.size());
  std::vector<float> widths(lines.size(), 0);
  float maxW = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    for (const MarkupSpan& run : lines[i]) {
      Entry* te = Run(run.text, ipx, run.color, bold, draw);
      if (!te) continue;
      placed[i].push_back({te, run.color.a});
      widths[i] += static_cast<float>(te->w);
    }
    maxW = std::max(maxW, widths[i]);
  }
  float skip = static_cast<float>(TTF_FontLineSkip(font));
  skips_[ipx * 2 + (bold ? 1 : 0)] = static_cast<int>(skip);
  float blockH = skip * static_cast<float>(lines.size());
  float fit = 1;
  // One factor serves both directions, which keeps the glyphs' proportions: a block of 200 by 40
  // in a box of 100 by 30 gets min(0.5, 0.75) = 0.5. It starts at 1, so text is never enlarged.
  if (boxW > 0 && maxW > boxW) fit = std::min(fit, boxW / maxW);
  if (boxH > 0 && blockH > boxH) fit = std::min(fit, boxH / blockH);
  batch.Flush();
  float y = cy - blockH * fit * 0.5f;
  for (size_t i = 0; i < lines.size(); ++i) {
    float lw = widths[i] * fit;
    float x;
    float halfBox = boxW > 0 ? boxW * 0.5f : 0;
    if (align < 0) x = cx - halfBox;
    else if (align > 0) x = cx + halfBox - lw;
    else x = cx - lw * 0.5f;
    // Whole pixels keep unscaled glyphs crisp.
    if (fit == 1) x = std::round(x);
    // Only the copy's position is rounded. y itself keeps its fraction, so rounding errors do not
    // add up from line to line.
    float ly = fit == 1 ? std::round(y) : y;
    for (const Placed& p : placed[i]) {
      if (p.entry->texture) {
        // Set before each copy, because the same texture serves this run at other opacities.
        SDL_SetTextureAlphaMod(p.entry->texture, static_cast<uint8_t>(std::lround(std::clamp(p.alpha, 0.0f, 1.0f) * 255)));
        SDL_FRect dst{x, ly, p.entry->w * fit, p.entry->h * fit};
        SDL_RenderCopyF(r_, p.entry->texture, nullptr, &dst);
      }
      // Runs without a texture move x on as well, so spaces keep their width.
      x += p.entry->w * fit;
    }
    y += skip * fit;
  }
}

bool TextCache::Extent(const std::string& text, bool bold, int align, Rgba base, float cx, float cy, float px,
                       float boxW, float boxH, SDL_Rect& out, bool* whole) {
  out = {0, 0, 0, 0};
  if (whole) *whole = true;
  if (text.empty() || px < 3 || base.a <= 0.002f) return true;  // nothing is drawn
  int ipx = std::clamp(static_cast<int>(std::lround(px)), 3, 512);
  // Size and weight share one number: 20 pixels is 40 in regular and 41 in bold. Reading the skip
  // from here avoids resizing the font just to measure.
  auto skipAt = skips_.find(ipx * 2 + (bold ? 1 : 0));
  if (skipAt == skips_.end()) return false;
  // Laid out as Draw lays it out, from the runs' rendered sizes: unknown until each is rendered.
  auto lines = sdlgfx::ParseMarkup(text, base);
  std::vector<float> widths(lines.size(), 0);
  float maxW = 0, runH = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    for (const MarkupSpan& run : lines[i]) {
      const Entry* te = texts_.Peek(Key(run.text, ipx, run.color, bold));
      // Returning false leaves out as the empty rectangle set above, so callers must check the
      // result before reading it as "draws nothing".
      if (!te) return false;
      widths[i] += static_cast<float>(te->w);
      runH = std::max(runH, static_cast<float>(te->h));
    }
    maxW = std::max(maxW, widths[i]);
  }
  float skip = static_cast<float>(skipAt->second);
  float blockH = skip * static_cast<float>(lines.size());
  float fit = 1;
  if (boxW > 0 && maxW > boxW) fit = std::min(fit, boxW / maxW);
  if (boxH > 0 && blockH > boxH) fit = std::min(fit, boxH / blockH);
  if (whole) *whole = fit == 1;
  float halfBox = boxW > 0 ? boxW * 0.5f : 0;
  // Both ends start at cx, so the rectangle includes the centre even when the text lies to one
  // side of it.
  float x0 = cx, x1 = cx;
  for (size_t i = 0; i < lines.size(); ++i) {
    float lw = widths[i] * fit;
    float x = align < 0 ? cx - halfBox : align > 0 ? cx + halfBox - lw : cx - lw * 0.5f;
    x0 = std::min(x0, x);
    x1 = std::max(x1, x + lw);
  }
  float y0 = cy - blockH * fit * 0.5f;
  // The last line counts with the height of the tallest run instead of the skip. Three lines with
  // skip 20 and runs 24 high, unscaled, end at y0 + 40 + 24 = y0 + 64.
  float y1 = y0 + skip * fit * static_cast<float>(lines.size() - 1) + runH * fit;
  // Two pixels on each side cover the rounding of whole-pixel and of scaled copies.
  int ix0 = static_cast<int>(std::floor(x0)) - 2, iy0 = static_cast<int>(std::floor(std::min(y0, cy))) - 2;
  int ix1 = static_cast<int>(std::ceil(x1)) + 2, iy1 = static_cast<int>(std::ceil(std::max(y1, cy))) + 2;
  out = {ix0, iy0, ix1 - ix0, iy1 - iy0};
  return true;
}
