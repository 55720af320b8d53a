// The records file's text: splitting it into records, reading a best and a record's level,
// sorting lines out by level, writing a record.
#include "persistence/RecordsText.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

bool ParseDecimal(const std::string& s, int& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// The best of a parsed record; see ParseMoves.
bool MovesOf(const json& j, int& moves, std::string& error) {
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

// What one line says: the level it names (0 when it names none of 1 to `maxLevel`), its best
// (0 for none, with the reason in `error`), and whether it has a "level" that names no level.
struct LineSays {
  int level = 0;
  int best = 0;
  bool strayLevel = false;
  std::string strayText;  // that "level" as written, for a note
  std::string error;
};

bool Take(std::string_view& rest, std::string_view word) {
  if (rest.substr(0, word.size()) != word) return false;
  rest.remove_prefix(word.size());
  return true;
}

// The two shapes the game writes, {"level":N,"_attributes":[{"Key":"Moves","Value":"M"}]} and
// {"level":N,"_attributes":[]}, read without building a JSON value: nearly every line of a
// file is one of them, and a file of many thousand lines is read at start-up. False, with
// nothing set, for any other text, which the parser reads.
bool ReadWritten(std::string_view line, int maxLevel, LineSays& s) {
  std::string_view rest = line;
  if (!Take(rest, "{\"level\":")) return false;
  // A JSON integer: no leading zeros, no fraction or exponent (those go to the parser).
  size_t n = rest.substr(0, 1) == "-" ? 1 : 0;
  const size_t digits = n;
  while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9') ++n;
  if (n == digits || n - digits > 18 || (rest[digits] == '0' && n - digits > 1)) return false;
  int64_t level = 0;
  std::from_chars(rest.data(), rest.data() + n, level);
  rest.remove_prefix(n);
  if (!Take(rest, ",\"_attributes\":[")) return false;
  int moves = 0;
  std::string error;
  if (Take(rest, "]}")) {
    if (!rest.empty()) return false;
    error = "no \"Moves\" attribute";
  } else {
    if (!Take(rest, "{\"Key\":\"Moves\",\"Value\":\"")) return false;
    const size_t end = rest.find('"');
    if (end == std::string_view::npos) return false;
    const std::string value(rest.substr(0, end));
    // Plain digits and signs only: any other character (an escape, a control or a byte past
    // ASCII) is for the parser to judge.
    for (char c : value)
      if ((c < '0' || c > '9') && c != '-') return false;
    rest.remove_prefix(end + 1);
    if (rest != "}]}") return false;
    if (!ParseDecimal(value, moves)) {
      error = "its \"Moves\" value is not a decimal integer";
      moves = 0;
    } else if (moves < 1) {
      error = "its \"Moves\" value " + std::to_string(moves) + " is not a whole number of at least 1";
      moves = 0;
    }
  }
  s = {};
  if (level >= 1 && level <= maxLevel) {
    s.level = static_cast<int>(level);
  } else {
    s.strayLevel = true;
    s.strayText = std::to_string(level).substr(0, 24);
  }
  s.best = moves;
  s.error = moves ? "" : error;
  return true;
}

// Only a text in braces can be a record. Without `why` the reason a line holds nothing is not
// needed, and a line that cannot be a record is not parsed at all: damage is often many copies
// of one broken line.
bool CannotBeARecord(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t\r");
  const size_t last = line.find_last_not_of(" \t\r");
  return first == std::string_view::npos || line[first] != '{' || line[last] != '}';
}

LineSays Read(std::string_view line, int maxLevel, bool why) {
  LineSays s;
  if (ReadWritten(line, maxLevel, s)) return s;
  if (!why && CannotBeARecord(line)) return s;
  json j = json::parse(line.begin(), line.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    s.error = "not valid JSON";
    return s;
  }
  if (j.is_object() && j.contains("level")) {
    const json& l = j["level"];
    if (l.is_number_integer() && l.get<int64_t>() >= 1 && l.get<int64_t>() <= maxLevel) {
      s.level = static_cast<int>(l.get<int64_t>());
    } else {
      s.strayLevel = true;
      s.strayText = l.dump().substr(0, 24);
    }
  }
  int moves = 0;
  if (MovesOf(j, moves, s.error)) s.best = moves;
  return s;
}

// The lines of a text, as SplitLines cuts them, without copying them.
std::vector<std::string_view> Views(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

// How strongly a line holds the level it falls to: a line that names the level outranks one
// that is only in its place, and a best outranks its absence.
enum Rank : uint8_t { kNone = 0, kPlacedNoBest = 1, kNamedNoBest = 2, kPlacedBest = 3, kNamedBest = 4 };

struct LineFall {
  int level = 0;  // 0: the line falls to no level
  int best = 0;
  Rank rank = kNone;
  bool flawed = false;  // not the level's record as the game writes it, even where it is kept
};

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

// Only a whole number of at least one is a best: anything lower would be a best no play could
// beat.
bool RecordsText::ParseMoves(const std::string& line, int& moves, std::string& error) {
  json j = json::parse(line, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  return MovesOf(j, moves, error);
}

// Written out rather than serialised: every line of a damaged file that holds no best is
// compared with it.
std::string RecordsText::NoBestText(int level) { return "{\"level\":" + std::to_string(level) + ",\"_attributes\":[]}"; }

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

RecordsText::Arranged RecordsText::Arrange(std::string_view text, int maxLevel, size_t tell) {
  Arranged out;
  if (maxLevel < 0) maxLevel = 0;
  const std::vector<std::string_view> lines = Views(text);
  std::vector<LineFall> falls(lines.size());
  // picks[k - 1]: the index of the line kept for level k, or npos.
  constexpr size_t kNoLine = std::numeric_limits<size_t>::max();
  std::vector<size_t> picks;
  for (size_t i = 0; i < lines.size(); ++i) {
    const LineSays says = Read(lines[i], maxLevel, false);
    LineFall& f = falls[i];
    f.best = says.best;
    const bool placed = says.level == 0;
    // A line numbered past the last level has no place to fall to.
    f.level = !placed ? says.level : i < static_cast<size_t>(maxLevel) ? static_cast<int>(i + 1) : 0;
    if (f.level == 0) continue;
    f.rank = placed ? (f.best ? kPlacedBest : kPlacedNoBest) : (f.best ? kNamedBest : kNamedNoBest);
    f.flawed = says.strayLevel || (f.best == 0 && lines[i] != NoBestText(f.level));
    const size_t k = static_cast<size_t>(f.level - 1);
    if (picks.size() <= k) picks.resize(k + 1, kNoLine);
    if (picks[k] == kNoLine) {
      picks[k] = i;
      continue;
    }
    const LineFall& held = falls[picks[k]];
    if (f.rank > held.rank || (f.rank == held.rank && f.best > 0 && f.best < held.best)) picks[k] = i;
  }
  // A broken line after the last record (often the end of a write that was cut off) holds
  // nothing, and makes no level of its own.
  while (!picks.empty() && (picks.back() == kNoLine || falls[picks.back()].rank == kPlacedNoBest)) picks.pop_back();

  // In file order, so that the first problems told are the first in the file.
  for (size_t i = 0; i < lines.size(); ++i) {
    const LineFall& f = falls[i];
    const bool kept = f.level > 0 && static_cast<size_t>(f.level) <= picks.size() &&
                      picks[static_cast<size_t>(f.level - 1)] == i;
    if (!kept || f.level != static_cast<int>(i + 1)) out.inOrder = false;
    if (kept && !f.flawed) continue;
    ++out.problems;
    if (out.told.size() >= tell) continue;
    const LineSays says = Read(lines[i], maxLevel, true);
    const std::string record = "record " + std::to_string(i + 1);
    const std::string level = std::to_string(f.level);
    std::string note;
    if (kept) {
      if (says.strayLevel)
        note = record + " names level " + says.strayText + ", which the game does not have; it is read as level " +
               level + "'s, by its line";
      if (f.best == 0)
        note += (note.empty() ? record + " is unusable (" : "; it is unusable (") + says.error + "); level " + level +
                " has no best";
    } else if (static_cast<size_t>(f.level) > picks.size()) {
      note = record + " is unusable (" + says.error + ") and stands after the last record; it is not used";
    } else if (f.level > 0) {
      const size_t held = picks[static_cast<size_t>(f.level - 1)];
      note = record + " is another record of level " + level + "; record " + std::to_string(held + 1) +
             (falls[held].best ? " holds its best, " + std::to_string(falls[held].best) : " is kept") +
             ", and this one is not used";
    } else {
      note = record + (says.strayLevel ? " names level " + says.strayText + ", which the game does not have," : "") +
             " stands past the last level, " + std::to_string(maxLevel) + "; it is not used";
    }
    out.told.push_back(std::move(note));
  }

  out.lines.reserve(picks.size());
  out.bests.reserve(picks.size());
  for (size_t k = 0; k < picks.size(); ++k) {
    const int level = static_cast<int>(k + 1);
    if (picks[k] == kNoLine) {
      out.lines.push_back(NoBestText(level));
      out.bests.push_back(0);
    } else {
      out.lines.emplace_back(lines[picks[k]]);
      out.bests.push_back(falls[picks[k]].best);
    }
  }
  return out;
}
