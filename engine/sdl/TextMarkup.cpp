// Parses the colour mark-up of text blocks into coloured runs.
#include "engine/sdl/TextMarkup.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace sdlgfx {

namespace {

// Splits text into lines of coloured runs in a single pass, collecting characters until the colour
// or the line changes. ParseMarkup keeps a stack of colours with the base at the bottom;
// MarkupColor reads a tag's value, through HexColor after a '#' or else from the name table. A
// value that neither accepts gives no colour, and the tag's characters then pass through as text.
// There is at least one line in the result, and a blank line is an empty list.
std::optional<Rgba> HexColor(const std::string& s) {
  if (s.size() != 6 && s.size() != 8) return std::nullopt;
  // Six digits leave the fourth value at 255, which is opaque.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < s.size() / 2; ++i) {
    unsigned x = 0;
    for (size_t j = 0; j < 2; ++j) {
      char ch = s[i * 2 + j];
      x <<= 4;
      if (ch >= '0' && ch <= '9') x |= static_cast<unsigned>(ch - '0');
      else if (ch >= 'a' && ch <= 'f') x |= static_cast<unsigned>(ch - 'a' + 10);
      else if (ch >= 'A' && ch <= 'F') x |= static_cast<unsigned>(ch - 'A' + 10);
      else return std::nullopt;
    }
    v[i] = x;
  }
  return Rgba{v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
}

// The names texts are written with, with the values text mark-up commonly gives them.
constexpr std::pair<const char*, unsigned> kNamed[] = {
    {"black", 0x000000}, {"white", 0xffffff},  {"red", 0xff0000},    {"green", 0x008000},
    {"blue", 0x0000ff},  {"yellow", 0xffff00}, {"orange", 0xffa500}, {"purple", 0x800080},
    {"cyan", 0x00ffff},  {"magenta", 0xff00ff}, {"grey", 0x808080},  {"gray", 0x808080},
    {"brown", 0xa52a2a}, {"lime", 0x00ff00},   {"navy", 0x000080},   {"teal", 0x008080},
};

}  // namespace

std::optional<Rgba> MarkupColor(const std::string& value) {
  if (!value.empty() && value[0] == '#') return HexColor(value.substr(1));
  std::string lower = value;
  // The unsigned char parameter matters: std::tolower is undefined for the negative values that
  // bytes above 127 can have as plain char.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [name, rgb] : kNamed)
    if (lower == name)
      return Rgba{((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1.0f};
  return std::nullopt;
}

std::vector<std::vector<MarkupSpan>> ParseMarkup(const std::string& s, const Rgba& base) {
  static const std::string kOpen = "<color=", kClose = "</color>", kTab = "    ";
  std::vector<std::vector<MarkupSpan>> lines(1);
  std::vector<Rgba> stack{base};
  std::string cur;
  // Must run before the stack or the line list changes, since it uses the top colour and the last
  // line. Empty text adds no run.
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
    // The fonts have no tab glyph; a tab shows as a wide gap instead of a box.
    if (ch == '\t') {
      cur += kTab;
      ++i;
      continue;
    }
    if (ch == '<') {
      if (s.compare(i, kClose.size(), kClose) == 0) {
        flush();
        // The base colour is never popped, so a surplus closing tag disappears without effect.
        if (stack.size() > 1) stack.pop_back();
        i += kClose.size();
        continue;
      }
      if (s.compare(i, kOpen.size(), kOpen) == 0) {
        size_t start = i + kOpen.size();
        size_t close = s.find('>', start);
        // A value never spans lines or other tags.
        size_t stop = s.find_first_of("<\n", start);
        if (close != std::string::npos && (stop == std::string::npos || close < stop)) {
          if (auto c = MarkupColor(s.substr(start, close - start))) {
            flush();
            // Opacity is multiplied by the base's, not by the enclosing tag's: alpha 80 in hex
            // over a base of 0.5 gives about 0.25, however deep the nesting.
            stack.push_back({c->r, c->g, c->b, c->a * base.a});
            i = close + 1;
            continue;
          }
        }
      }
    }
    // For a tag that was not accepted only the '<' is taken here, so a valid tag starting further
    // on is still found.
    cur.push_back(ch);
    ++i;
  }
  flush();
  return lines;
}

}  // namespace sdlgfx
