// The level text format: boards read from the text resources "levels/<n>", and the authoring writer.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/logic/HexLattice.h"

namespace boardlogic {

// "levels/" + n in decimal, no leading zeros and no extension.
std::string LevelResourceName(int lvlNum);
// The file CreateLevel writes, relative to the working directory: "Levels\" + n + ".txt".
std::string CreateLevelFileName(int levelNum);

enum class LevelTextFault {
  MissingResource,  // the resource could not be loaded
  EmptyText,        // nothing but blanks
  TooFewFields,     // a record with fewer than three fields
  NotANumber,       // x or y is not a finite decimal number
};

struct LevelTextError {
  LevelTextFault fault = LevelTextFault::MissingResource;
  std::string resource;  // e.g. "levels/39"
  int record = 0;        // 1-based record number; 0 when the fault is not about one record
  int field = -1;        // 0-based field index for NotANumber (1 x, 2 y), else -1
  std::string text;      // the offending record or field, as read
  // One line naming the resource, the record and the reason, for the log.
  std::string Message() const;
};

LevelTextError MissingLevelResource(std::string_view resource);

// A parsed board: cells in record order, the empty cell last, tiles numbered skipping stones.
// On error `cells` is empty and nothing of the board must be built.
struct LevelTextResult {
  std::vector<BoardCell> cells;
  std::optional<LevelTextError> error;
  bool Ok() const { return !error.has_value(); }
  // The board's cell count, stones and the empty cell included: what totalTiles must be set to
  // before the shuffle (3 x totalTiles jumps) and a per-cell reward are computed from it.
  int CellCount() const { return static_cast<int>(cells.size()); }
};

// Records are separated by ":", fields by ","; fields beyond the third are ignored. Only a kind of
// exactly "s" is a stone (" s" and "S" are tiles); the last record is the empty cell whatever its
// kind. Blanks around x and y (a trailing line end, CRLF included) and a leading byte-order mark
// are tolerated; the kind is taken as written.
LevelTextResult ParseLevelText(std::string_view resource, std::string_view text);

// One cell as the authoring component writes it: its kind text ("t", "s" or "") and world x, y.
struct LevelRecord {
  std::string kind;
  float x = 0;
  float y = 0;
};

// "t" for the tag "tile", "s" for "stone", "" for anything else.
std::string LevelKindForTag(std::string_view tag);
// The platform's float-to-text conversion: general notation, up to seven significant digits,
// a point as decimal separator, exponent as "E-05" ("-0.86", "1", "2.5", "1E-07").
std::string FormatLevelNumber(float value);
// The whole text of a level file: records joined by ":", no separator before the first or after
// the last.
std::string WriteLevelText(std::span<const LevelRecord> records);
// The same for a board's cells: tiles "t", stones "s", the empty cell "t" (its kind is never read).
std::string WriteLevelText(std::span<const BoardCell> cells);

}  // namespace boardlogic
