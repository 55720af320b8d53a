// libFuzzer target for the records file reader: any bytes are read without a crash, every best
// read is a whole number of at least 1, a rewrite of one record keeps every other line, each
// line sorted out by level reads as the JSON parser reads it, no line's best is lost to a worse
// one, and what a rewrite of the sorted lines writes reads back the same, in order.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "persistence/RecordsText.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_records: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = RecordsText::SplitLines(text);
  if (text.empty() != lines.empty()) Fail("an empty file has records, or a file with content has none");

  // Joining gives the file back, at most less a final line feed, and reads as the same records.
  const std::string joined = RecordsText::JoinLines(lines);
  if (joined != text && joined + "\n" != text) Fail("the records do not join back into the file");
  if (RecordsText::SplitLines(joined) != lines) Fail("the joined records read differently");

  for (const std::string& line : lines) {
    if (line.find('\n') != std::string::npos) Fail("a record holds a line feed");
    int moves = 0;
    std::string error;
    if (RecordsText::ParseMoves(line, moves, error)) {
      if (moves < 1) Fail("a best below 1 was read");
      if (!error.empty()) Fail("a best was read with an error");
    } else if (error.empty()) {
      Fail("a line without a best gave no reason");
    }
  }

  // Sorted out by level, with few levels so that lines also fall past the last one.
  const int maxLevel = static_cast<int>(size % 6);
  const RecordsText::Arranged arranged = RecordsText::Arrange(text, maxLevel, 3);
  if (arranged.lines.size() != arranged.bests.size()) Fail("the levels' lines and bests differ in number");
  if (arranged.lines.size() > static_cast<size_t>(maxLevel)) Fail("a line fell past the last level");
  if (arranged.told.size() > 3 || arranged.told.size() > arranged.problems || arranged.problems > lines.size())
    Fail("the problems are miscounted");
  if (arranged.inOrder) {
    const std::string written = RecordsText::JoinLines(arranged.lines);
    if (written != text && written + "\n" != text) Fail("a file in order is not its own lines");
  }
  const RecordsText::Arranged rewritten = RecordsText::Arrange(RecordsText::JoinLines(arranged.lines), maxLevel, 3);
  if (!rewritten.inOrder || rewritten.bests != arranged.bests || rewritten.lines != arranged.lines)
    Fail("a rewrite of the sorted lines reads differently");
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    // The level the parser says the line names, and its best.
    int named = 0;
    // A record is a text in braces. The JSON parser stops at a NUL byte and takes what stands
    // before it, so a line holding one, or not ending in its brace, is no record at all.
    const size_t first = line.find_first_not_of(" \t\r");
    const size_t last = line.find_last_not_of(" \t\r");
    const bool braced = first != std::string::npos && line[first] == '{' && line[last] == '}' &&
                        line.find('\0') == std::string::npos;
    const nlohmann::json j = braced ? nlohmann::json::parse(line, nullptr, false) : nlohmann::json();
    if (!j.is_discarded() && j.is_object() && j.contains("level") && j["level"].is_number_integer() &&
        j["level"].get<int64_t>() >= 1 && j["level"].get<int64_t>() <= maxLevel)
      named = static_cast<int>(j["level"].get<int64_t>());
    int best = 0;
    std::string error;
    if (!braced || !RecordsText::ParseMoves(line, best, error)) best = 0;
    // Alone in a file, the line is the level it names, or level 1 by its place; a line that
    // names no level and holds no best is a broken end of the file, and makes no level at all.
    const RecordsText::Arranged alone = RecordsText::Arrange(line, maxLevel, 1);
    const int level = named ? named : maxLevel >= 1 && best > 0 ? 1 : 0;
    if (alone.bests.size() != static_cast<size_t>(level) || (level && alone.bests.back() != best))
      Fail("a line is read otherwise than the parser reads it");
    // Among all the lines, its level keeps a best at least as good.
    if (named && best > 0 && !(arranged.bests[static_cast<size_t>(named - 1)] >= 1 &&
                               arranged.bests[static_cast<size_t>(named - 1)] <= best))
      Fail("a level lost a best to a worse one");
  }

  // A new best for one level: that line reads back as the best, and every other stays as it was.
  if (lines.empty()) return 0;
  const size_t at = static_cast<size_t>(data[0]) % lines.size();
  const int best = 1 + static_cast<int>(size % 1000);
  std::vector<std::string> edited = lines;
  edited[at] = RecordsText::RecordText(static_cast<int>(at) + 1, best);
  const std::vector<std::string> again = RecordsText::SplitLines(RecordsText::JoinLines(edited));
  if (again.size() != lines.size()) Fail("an edit changed the number of records");
  for (size_t i = 0; i < again.size(); ++i) {
    if (i != at && again[i] != lines[i]) Fail("an edit changed another record");
  }
  int moves = 0;
  std::string error;
  if (!RecordsText::ParseMoves(again[at], moves, error) || moves != best) Fail("an edited record does not read back");
  if (RecordsText::ParseMoves(RecordsText::NoBestText(static_cast<int>(at) + 1), moves, error))
    Fail("a line of no best reads as a best");
  return 0;
}
