// The colour mark-up of text blocks: `<color=#rrggbb>`, `<color=#rrggbbaa>` or `<color=NAME>`
// spans closed by `</color>`, split into coloured runs line by line.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/sdl/Shapes.h"

namespace sdlgfx {

struct MarkupSpan {
  std::string text;
  Rgba color;
};

// The colour a tag's value names: six or eight hex digits after '#', or a colour name
// (lower or upper case); nothing for anything else.
std::optional<Rgba> MarkupColor(const std::string& value);

// A tab becomes four spaces. A tag that does not parse stays in the text as written, so a
// typo shows instead of vanishing.
// A span's opacity is its colour's times the base's.
std::vector<std::vector<MarkupSpan>> ParseMarkup(const std::string& s, const Rgba& base);

}  // namespace sdlgfx
