// The text of the records file: its lines, the best a line holds, and the lines the game writes.
#pragma once
#include <string>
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
};
