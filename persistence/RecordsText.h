// The text of the records file: its lines, the best a line holds, which level each line is for,
// and the lines the game writes.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class RecordsText {
 public:
  // The records of a file's text; an empty text has none, and a final line feed ends the
  // last record rather than starting an empty one.
  static std::vector<std::string> SplitLines(const std::string& text);
  // The lines joined by single line feeds, with none after the last unless it is empty:
  // SplitLines gives the same lines back.
  static std::string JoinLines(const std::vector<std::string>& lines);
  // The "Moves" value of one record, a whole number of at least 1; false with `error` set
  // when the line holds no such best.
  static bool ParseMoves(const std::string& line, int& moves, std::string& error);
  // The compact record of a best, keys in the file's order.
  static std::string RecordText(int level, int steps);
  // The record of a level not solved yet, standing in its place so that every later record
  // stays on its own line number.
  static std::string NoBestText(int level);

  // A file's lines sorted out by level. The game writes line k for level k, so a file it wrote
  // reads line by line; a line inserted or repeated by damage would shift every later line
  // onto the wrong level if its place alone counted, so a line whose "level" names a level of
  // the game is that level's wherever it stands, and only a line that names none (a damaged
  // line, one without the key) falls to the level of its line number. When several lines fall
  // to one level the lowest best is kept: a named line before one that is only in the
  // level's place, and any line with a best before one without.
  struct Arranged {
    // Level k's line at index k - 1, as a rewrite keeps it (a level no line falls to has the
    // line of no best), and its best, 0 for none; up to the highest level any line falls to.
    std::vector<std::string> lines;
    std::vector<int> bests;
    // Each line of the file is its own line number's level: `lines` is the file itself.
    bool inOrder = true;
    // Lines that are not a level's record as the game writes it: unusable, a second line of
    // a level, a line of no level. All are counted; the first `tell` are described.
    size_t problems = 0;
    std::vector<std::string> told;
  };
  // The levels are 1 to `maxLevel`; a line naming any other is as good as naming none.
  // Linear in the text: each line is read once, and only the lines kept are copied.
  static Arranged Arrange(std::string_view text, int maxLevel, size_t tell);
};
