// The records file's text: splitting it into records, reading a best, writing a record.
#include "persistence/RecordsText.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace {

bool ParseDecimal(const std::string& s, int& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

}  // namespace

// ordered_json keeps "level" before "_attributes" and "Key" before "Value".
std::string RecordsText::RecordText(int level, int steps) {
  nlohmann::ordered_json attr;
  attr["Key"] = "Moves";
  attr["Value"] = std::to_string(steps);
  nlohmann::ordered_json rec;
  rec["level"] = level;
  rec["_attributes"] = nlohmann::ordered_json::array({attr});
  return rec.dump();
}

std::vector<std::string> RecordsText::SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    if (nl + 1 == text.size()) {
      lines.push_back(text.substr(start, nl - start));
      break;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

// The "Moves" value of one record, or an error text. Only a whole number of at least one is
// a best: anything lower would be a best no play could beat.
bool RecordsText::ParseMoves(const std::string& line, int& moves, std::string& error) {
  nlohmann::json j = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!j.is_object() || !j.contains("_attributes") || !j["_attributes"].is_array()) {
    error = "no \"_attributes\" list";
    return false;
  }
  for (const auto& a : j["_attributes"]) {
    if (!a.is_object() || !a.contains("Key") || a["Key"] != "Moves") continue;
    if (!a.contains("Value") || !a["Value"].is_string() || !ParseDecimal(a["Value"].get<std::string>(), moves)) {
      error = "its \"Moves\" value is not a decimal integer";
      return false;
    }
    if (moves < 1) {
      error = "its \"Moves\" value " + std::to_string(moves) + " is not a whole number of at least 1";
      return false;
    }
    return true;
  }
  error = "no \"Moves\" attribute";
  return false;
}

std::string RecordsText::NoBestText(int level) {
  nlohmann::ordered_json rec;
  rec["level"] = level;
  rec["_attributes"] = nlohmann::ordered_json::array();
  return rec.dump();
}

std::string RecordsText::JoinLines(const std::vector<std::string>& lines) {
  std::string s;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) s += '\n';
    s += lines[i];
  }
  // An empty last record needs its line feed, or the next read would not see it.
  if (!lines.empty() && lines.back().empty()) s += '\n';
  return s;
}
