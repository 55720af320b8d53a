// The records file of best move counts: one compact JSON record a line, record i for level i.
#include "persistence/CountSteps.h"

#include <charconv>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "game/GameController.h"
#include "menus/MessageLOG.h"
#include "platform/DataFolder.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"

namespace {

const char* kFileName = "levelData.json";

// ordered_json keeps "level" before "_attributes" and "Key" before "Value".
std::string RecordText(int level, int steps) {
  nlohmann::ordered_json attr;
  attr["Key"] = "Moves";
  attr["Value"] = std::to_string(steps);
  nlohmann::ordered_json rec;
  rec["level"] = level;
  rec["_attributes"] = nlohmann::ordered_json::array({attr});
  return rec.dump();
}

// The lines of the file; an empty file has none (not one empty line).
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

bool ParseDecimal(const std::string& s, int& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// The "Moves" value of one record, or an error text.
bool ParseMoves(const std::string& line, int& moves, std::string& error) {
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
    return true;
  }
  error = "no \"Moves\" attribute";
  return false;
}

// The loaded bests belong to the game controller; without one (a records-only test) they
// are kept here.
std::vector<int>& MovesList() {
  static std::vector<int> orphan;
  return GameController::self ? GameController::self->moves : orphan;
}

void Note(const std::string& line) {
  // The on-screen log also writes the debug log; without it the debug log still gets the line.
  if (MessageLOG::_instance)
    MessageLOG::_instance->AddLog(line);
  else
    DebugLog::Log(line);
}

}  // namespace

void CountSteps::Start() {
  auto& prefs = engine().Prefs();
  SAVE_FOLDER = engine().Folder().Path() + "/LevelSaves/";
  const std::string path = FilePath();
  // A store that was emptied (first run or reset) must not meet records left from before it.
  if (prefs.GetInt(FileCheckKey, 0) == 0) {
    if (DataFolder::FileExists(path) && DataFolder::Delete(path)) Note("File Deleted");
    prefs.SetInt(FileCheckKey, 1);
  }
  if (!DataFolder::DirectoryExists(SAVE_FOLDER) || !DataFolder::FileExists(path)) {
    if (DataFolder::CreateDirectories(SAVE_FOLDER) && (DataFolder::FileExists(path) || DataFolder::WriteAll(path, "")))
      Note("File Created");
  }
  // An edit killed between writing its temporary file and renaming it leaves that file behind.
  std::error_code ec;
  const std::string tmpPrefix = std::string(".") + kFileName + ".tmp-";
  for (auto it = std::filesystem::directory_iterator(SAVE_FOLDER, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    if (it->path().filename().string().rfind(tmpPrefix, 0) == 0) std::filesystem::remove(it->path(), ec);
  }
  if (prefs.GetInt(WriteFileFirstTime, 0) == 1) LoadJson();
}

void CountSteps::LoadJson() {
  std::vector<int>& moves = MovesList();
  listString.clear();
  moves.clear();
  if (!DataFolder::DirectoryExists(SAVE_FOLDER)) return;
  std::string text;
  if (!DataFolder::ReadAll(FilePath(), text)) return;
  const std::vector<std::string> lines = SplitLines(text);
  const int count = engine().Prefs().GetInt(LevelCountKey);
  // Only records that are really there are loaded: a short file is never padded with
  // copies of its last record, which would invent bests for levels never solved.
  for (int i = 0; i < count; ++i) {
    if (static_cast<size_t>(i) >= lines.size()) {
      DebugLog::Log("Records file holds " + std::to_string(lines.size()) + " records but " + LevelCountKey + " is " +
                    std::to_string(count) + "; loaded " + std::to_string(moves.size()));
      break;
    }
    const std::string& line = lines[static_cast<size_t>(i)];
    listString.push_back(line);
    int value = 0;
    std::string error;
    if (!ParseMoves(line, value, error)) {
      DebugLog::Log("Records file: record " + std::to_string(i + 1) + " is unusable (" + error +
                    "); the load stops with " + std::to_string(moves.size()) + " records");
      return;
    }
    moves.push_back(value);
  }
  if (lines.size() > static_cast<size_t>(count))
    DebugLog::Log("Records file holds " + std::to_string(lines.size()) + " records but " + LevelCountKey + " is " +
                  std::to_string(count) + "; the extra records are not loaded");
  Note("Json Loaded Successfully ");
}

void CountSteps::SaveLevel(int steps, int levelno) {
  auto& prefs = engine().Prefs();
  const std::string path = FilePath();
  // A line feed goes before the record exactly when the file already has content; the stored
  // flag alone would put one before the first record of a file that was lost and recreated.
  std::string existing;
  bool hasContent = DataFolder::FileExists(path) && DataFolder::ReadAll(path, existing) && !existing.empty();
  std::string out = (hasContent && existing.back() != '\n' ? "\n" : "") + RecordText(levelno, steps);
  // One write, so that the separator and the record land together.
  if (!DataFolder::Append(path, out)) {
    DebugLog::Warn("Records file: the record of level " + std::to_string(levelno) + " could not be written");
    return;
  }
  prefs.SetInt(WriteFileFirstTime, 1);
  LoadJson();
  Note("Json loaded!!!!!");
}

void CountSteps::EditeJsonMoves(int level, int steps) {
  auto& prefs = engine().Prefs();
  DataString = &listString;
  if (!DataFolder::DirectoryExists(SAVE_FOLDER)) {
    DebugLog::Log("Records file: no folder " + SAVE_FOLDER + "; the edit of level " + std::to_string(level) +
                  " is dropped");
    return;
  }
  // Records the snapshot does not cover are kept as they stand in the file.
  std::string text;
  DataFolder::ReadAll(FilePath(), text);
  const std::vector<std::string> lines = SplitLines(text);
  const int count = prefs.GetInt(LevelCountKey);
  std::string content;
  bool edited = false;
  for (int k = 1; k <= count; ++k) {
    size_t i = static_cast<size_t>(k - 1);
    std::string record;
    if (k == level) {
      record = RecordText(k, steps);
      edited = true;
    } else if (i < gameControllermoves.size()) {
      record = RecordText(k, gameControllermoves[i]);
    } else if (i < lines.size()) {
      record = lines[i];
    } else {
      DebugLog::Log("Records file: " + LevelCountKey + " is " + std::to_string(count) + " but only " +
                    std::to_string(k - 1) + " records are known; the rest are not written");
      break;
    }
    if (!content.empty()) content += '\n';
    content += record;
  }
  if (!edited)
    DebugLog::Log("Records file: level " + std::to_string(level) + " has no record to edit");
  // The new content replaces the old in one rename: a crash leaves one or the other whole.
  if (!DataFolder::ReplaceAtomically(FilePath(), content)) {
    DebugLog::Warn("Records file: the edit of level " + std::to_string(level) + " could not be written");
    return;
  }
  prefs.SetInt(WriteFileFirstTime, content.empty() ? 0 : 1);
  LoadJson();
  if (edited) Note("Json Moves Succesfully Edited !!!!!");
}

void CountSteps::Save() {
  nlohmann::ordered_json moves{{"Key", "Moves"}, {"Value", "20"}};
  nlohmann::ordered_json time{{"Key", "time"}, {"Value", "30"}};
  nlohmann::ordered_json rec;
  rec["level"] = 1;
  rec["_attributes"] = nlohmann::ordered_json::array({moves, time});
  DebugLog::Log(rec.dump());
}
