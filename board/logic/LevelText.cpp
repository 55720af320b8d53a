// Reading and writing the level text format (records "kind,x,y" joined by ":").
#include "board/logic/LevelText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace boardlogic {
namespace {

// Empty parts are kept: "a::b" gives three parts and an empty text gives one empty part. The parts
// are views into text, so its characters must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Only the view shrinks, nothing is copied; a text of blanks alone comes back empty, which
// ReadNumber and ParseLevelText both test for.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A decimal number as the platform's float conversion writes it; a leading "+" is accepted as
// the platform's reader accepts it. inf and nan are refused: no cell can stand there.
std::optional<float> ReadNumber(std::string_view field) {
  std::string_view s = Trim(field);
  // from_chars skips no leading blanks and takes no plus sign, so both are removed before it runs.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  float value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // The whole field must be used up: "1.5x" stops at the x and is refused. A number too large for
  // a float is refused through ec.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The cells stay empty, so a text that fails at a late record hands back no partial board.
LevelTextResult Fail(LevelTextError e) {
  LevelTextResult r;
  r.error = std::move(e);
  return r;
}

}  // namespace

std::string LevelResourceName(int lvlNum) { return "levels/" + std::to_string(lvlNum); }

std::string CreateLevelFileName(int levelNum) { return "Levels\\" + std::to_string(levelNum) + ".txt"; }

std::string LevelTextError::Message() const {
  std::string where = "level resource \"" + resource + "\"";
  switch (fault) {
    case LevelTextFault::MissingResource:
      return where + ": not found";
    case LevelTextFault::EmptyText:
      return where + ": no records";
    case LevelTextFault::TooFewFields:
      return where + ", record " + std::to_string(record) + " \"" + text + "\": fewer than three fields";
    case LevelTextFault::NotANumber:
      return where + ", record " + std::to_string(record) + ": " + (field == 1 ? "x" : "y") + " \"" + text +
             "\" is not a number";
  }
  return where;
}

LevelTextError MissingLevelResource(std::string_view resource) {
  LevelTextError e;
  e.fault = LevelTextFault::MissingResource;
  e.resource = std::string(resource);
  return e;
}

LevelTextResult ParseLevelText(std::string_view resource, std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // A mark left in place would become part of the first record's kind, and a first record "s"
  // would then no longer match and turn into a tile.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());

  LevelTextError error;
  error.resource = std::string(resource);
  // Split returns at least one part even for an empty text, so without this test a blank text
  // would be reported as a record with too few fields.
  if (Trim(text).empty()) {
    error.fault = LevelTextFault::EmptyText;
    return Fail(std::move(error));
  }

  // A ":" at the very end adds an empty last record, which then fails as having too few fields.
  std::vector<std::string_view> records = Split(text, ':');
  LevelTextResult result;
  result.cells.reserve(records.size());
  int num = 1;
  for (size_t i = 0; i < records.size(); ++i) {
    // This is set before either failure below can return, so Message names the right record.
    error.record = static_cast<int>(i) + 1;
    std::vector<std::string_view> fields = Split(records[i], ',');
    if (fields.size() < 3) {
      error.fault = LevelTextFault::TooFewFields;
      error.text = std::string(records[i]);
      return Fail(std::move(error));
    }
    std::optional<float> xy[2];
    for (int f = 1; f <= 2; ++f) {
      // x is read before y and the first bad field ends the parse, so when both are bad the error
      // names x.
      xy[f - 1] = ReadNumber(fields[static_cast<size_t>(f)]);
      if (!xy[f - 1]) {
        error.fault = LevelTextFault::NotANumber;
        error.field = f;
        error.text = std::string(fields[static_cast<size_t>(f)]);
        return Fail(std::move(error));
      }
    }
    BoardCell cell{Vec3(*xy[0], *xy[1], 0), CellKind::Tile, 0};
    // This test comes before the stone test, so a last record of kind "s" is still the empty cell,
    // and it uses up no tile number.
    if (i + 1 == records.size()) {
      cell.kind = CellKind::Empty;  // whatever its kind says
    } else if (fields[0] == "s") {  // exactly "s": " s" and "S" are tiles
      cell.kind = CellKind::Stone;
    } else {
      // Only tiles advance the count: the kinds t, s, t, t get labels 1, 0, 2, 0, the last one
      // being the empty cell.
      cell.label = num++;
    }
    result.cells.push_back(cell);
  }
  return result;
}

std::string LevelKindForTag(std::string_view tag) {
  if (tag == "tile") return "t";
  if (tag == "stone") return "s";
  return "";
}

std::string FormatLevelNumber(float value) {
  if (value == 0.0f) return "0";  // no "-0" for a negative zero
  // The longest result, such as "-1.234567E-05", has 13 characters, well within the buffer.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
  return buf;
}

std::string WriteLevelText(std::span<const LevelRecord> records) {
  std::string text;
  for (const LevelRecord& r : records) {
    // Each record adds at least its two commas, so text is empty only before the first one, even
    // when a kind is "".
    if (!text.empty()) text += ':';
    text += r.kind;
    text += ',';
    text += FormatLevelNumber(r.x);
    text += ',';
    text += FormatLevelNumber(r.y);
  }
  return text;
}

// Labels and z are not written; ParseLevelText numbers the tiles again by order and sets z to 0.
// The empty cell must be last in cells, since the reader knows it only by its place.
std::string WriteLevelText(std::span<const BoardCell> cells) {
  std::vector<LevelRecord> records;
  records.reserve(cells.size());
  for (const BoardCell& c : cells)
    records.push_back({c.kind == CellKind::Stone ? "s" : "t", c.position.x, c.position.y});
  return WriteLevelText(records);
}

}  // namespace boardlogic
