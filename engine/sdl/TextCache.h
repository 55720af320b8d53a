// Texts drawn with SDL_ttf: one font of each weight resized as needed, each coloured run rendered once and then copied.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/sdl/BoundedCache.h"
#include "engine/sdl/Shapes.h"

#include <SDL_rect.h>

typedef struct _TTF_Font TTF_Font;

class TextCache {
 public:
  // Fonts are DejaVuSans(-Bold).ttf from fontDir.
  TextCache(SDL_Renderer* renderer, std::string fontDir);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Draws a text block with colour mark-up (TextMarkup.h) centred on (cx, cy), `px` pixels high;
  // boxW/boxH (pixels, 0 for none) are the rectangle it is aligned in (align -1 left, 0
  // centre, 1 right) and shrunk to fit. Flushes `batch` first so the text lands on top.
  void Draw(sdlgfx::ShapeBatch& batch, const std::string& text, bool bold, int align, sdlgfx::Rgba color, float cx,
            float cy, float px, float boxW, float boxH, uint64_t draw);
  // The screen rectangle Draw would paint for that text, when every run of it has been rendered
  // (an empty one when it draws nothing); false when some run has not been rendered yet.
  // `whole`, when given, says whether the text is copied at its own size, on whole pixels.
  bool Extent(const std::string& text, bool bold, int align, sdlgfx::Rgba color, float cx, float cy, float px,
              float boxW, float boxH, SDL_Rect& out, bool* whole = nullptr);
  // Renders the runs of a text about to be shown, when `mayRender` says this draw may still
  // render; they are kept unused for `keepDraws` draws more than the usual idle time.
  Prepared Prepare(const std::string& text, bool bold, sdlgfx::Rgba color, float px, uint64_t draw, uint64_t keepDraws,
                   bool mayRender);
  // Once a draw, before anything is drawn.
  void Sweep(uint64_t draw) { texts_.Sweep(draw); }

  // The font of that weight at that size; valid until the next call asks for another size.
  TTF_Font* Font(int px, bool bold);
  uint64_t Renders() const { return renders_; }
  size_t Cached() const { return texts_.Size(); }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };
  struct Release {
    void operator()(Entry& e) const;
  };
  static std::string Key(const std::string& s, int px, const sdlgfx::Rgba& c, bool bold);
  Entry* Run(const std::string& s, int px, const sdlgfx::Rgba& c, bool bold, uint64_t draw);

  SDL_Renderer* r_;
  std::string fontDir_;
  bool ttfReady_ = false;
  bool fontWarned_ = false;
  // One font of each weight, set to the size wanted at the time: a font open at every size a
  // text was ever drawn at costs a couple of hundred kilobytes each, and the texts themselves
  // are kept as pictures anyway.
  struct OpenFont {
    TTF_Font* font = nullptr;
    int px = 0;
    bool tried = false;
  };
  OpenFont fonts_[2];
  // Texts unused for a few seconds go; counters that tick every frame would otherwise pile up.
  BoundedCache<Entry, Release> texts_{1500, 240, 120};
  uint64_t renders_ = 0;
  // The line skip of each size and weight drawn at (2 * px + bold): looked up without
  // resizing the font.
  std::unordered_map<int, int> skips_;
};
