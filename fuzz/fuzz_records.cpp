// libFuzzer target for the records file reader: any bytes are read without a crash, every best
// read is a whole number of at least 1, and a rewrite of one record keeps every other line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
