// The records file of best move counts: one compact JSON record a line, line k for level k.
#include "persistence/CountSteps.h"

#include "persistence/RecordsText.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <nlohmann/json.hpp>

#include "game/GameController.h"
#include "menus/MenuController.h"
#include "menus/MessageLOG.h"
#include "platform/DataFolder.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"

namespace {

const char* kFileName = "levelData.json";

using Text = RecordsText;

// The loaded bests belong to the game controller; without one (a records-only test) they
// are kept here.
std::vector<int>& MovesList() {
  static std::vector<int> orphan;
  return GameController::self ? GameController::self->moves : orphan;
}

// A damaged file may hold any number of bad lines: the first few are told one by one, the
// rest in one line, so a start never floods standard error.
constexpr size_t kToldProblems = 5;
// The levels a line may name. Without a game (a records-only run) any a file could hold in
// order is one.
constexpr int kLevelsWithoutGame = 100000;

int MaxLevel() { return GameController::self ? std::max(0, GameController::self->MAX_LEVEL) : kLevelsWithoutGame; }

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
  if (std::string other = DataFolder::OtherThanFile(path); !other.empty()) {
    off_ = true;
    problem_ = "'" + path + "' is " + other + ", not a regular file";
    DebugLog::Warn("Records file: " + problem_ + "; best moves are neither read nor kept this session");
  }
  // A store that was emptied (first run or reset) must not meet records left from before it.
  // A store that could not be opened, or was found damaged, says nothing about the records:
  // they are the player's and stay.
  if (prefs.GetInt(FileCheckKey, 0) == 0) {
    StoreOrigin origin = prefs.Origin();
    if (origin == StoreOrigin::kOpened || origin == StoreOrigin::kCreated) {
      if (!off_ && DataFolder::FileExists(path) && DataFolder::Delete(path)) Note("File Deleted");
    } else if (DataFolder::FileExists(path)) {
      DebugLog::Log(std::string("Records file kept: the preference store ") +
                    (origin == StoreOrigin::kRecovered ? "was damaged and started again empty"
                                                       : "could not be opened") +
                    ", which does not make the records stale");
    }
    prefs.SetInt(FileCheckKey, 1);
  }
  // After every behaviour has started, so the message box exists and stays shown.
  Invoke("WarnIfUnsaved", [this] { WarnIfUnsaved(); }, 0.0f);
  if (off_) return;
  if (!DataFolder::DirectoryExists(SAVE_FOLDER) || !DataFolder::FileExists(path)) {
    if (DataFolder::CreateDirectories(SAVE_FOLDER) && (DataFolder::FileExists(path) || DataFolder::WriteAll(path, ""))) {
      Note("File Created");
    } else if (!DataFolder::FileExists(path)) {
      problem_ = "cannot create '" + path + "'";
      DebugLog::Warn("Records file: " + problem_ + "; best moves are not kept this session");
    }
  }
  // An edit killed between writing its temporary file and renaming it leaves that file behind.
  std::error_code ec;
  const std::string tmpPrefix = std::string(".") + kFileName + ".tmp-";
  for (auto it = std::filesystem::directory_iterator(SAVE_FOLDER, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    if (it->path().filename().string().rfind(tmpPrefix, 0) == 0) std::filesystem::remove(it->path(), ec);
  }
  // Loaded whatever the stored flags say: after a kill or a failed preference write they may
  // lag behind the file, and the load brings them into step.
  if (DataFolder::FileExists(path)) LoadJson();
}

bool CountSteps::ReadArranged(RecordsText::Arranged& arranged, size_t tell) {
  arranged = {};
  if (off_) return false;
  std::string text;
  if (!DataFolder::DirectoryExists(SAVE_FOLDER) || !DataFolder::ReadAll(FilePath(), text)) return false;
  arranged = Text::Arrange(text, MaxLevel(), tell);
  return true;
}

bool CountSteps::Rewrite(const RecordsText::Arranged& arranged) {
  if (!arranged.inOrder) DebugLog::Log("Records file: written anew with each level's record on its own line");
  // The new content replaces the old in one rename: a crash leaves one or the other whole.
  if (DataFolder::ReplaceAtomically(FilePath(), Text::JoinLines(arranged.lines))) return true;
  problem_ = "cannot rewrite '" + FilePath() + "'";
  return false;
}

void CountSteps::MatchCount(size_t lines) {
  auto& prefs = engine().Prefs();
  const int n = static_cast<int>(std::min<size_t>(lines, static_cast<size_t>(INT32_MAX)));
  const int count = prefs.GetInt(LevelCountKey);
  if (count != n) {
    DebugLog::Log("Records file holds " + std::to_string(n) + " records but " + LevelCountKey + " is " +
                  std::to_string(count) + "; the count now follows the file");
    prefs.SetInt(LevelCountKey, n);
  }
  if (prefs.GetInt(WriteFileFirstTime, 0) != (n > 0 ? 1 : 0)) prefs.SetInt(WriteFileFirstTime, n > 0 ? 1 : 0);
}

void CountSteps::LoadJson() {
  std::vector<int>& moves = MovesList();
  listString.clear();
  moves.clear();
  RecordsText::Arranged arranged;
  if (!ReadArranged(arranged, kToldProblems)) return;
  // Each record is its own level's, found by the level it names: a bad, repeated or inserted
  // line costs no other level its best.
  listString = std::move(arranged.lines);
  moves = std::move(arranged.bests);
  for (const std::string& told : arranged.told) DebugLog::Warn("Records file: " + told);
  if (arranged.problems > arranged.told.size())
    DebugLog::Warn("Records file: " + std::to_string(arranged.problems - arranged.told.size()) +
                   " more records like these, " + std::to_string(arranged.problems) + " in all");
  MatchCount(listString.size());
  Note("Json Loaded Successfully ");
}

void CountSteps::SaveLevel(int steps, int levelno) {
  auto& prefs = engine().Prefs();
  const std::string path = FilePath();
  if (off_) {
    DebugLog::Log("Records file: off this session; the best of level " + std::to_string(levelno) + " is not kept");
    return;
  }
  if (levelno < 1) {
    DebugLog::Log("Records file: refusing a record of " + std::to_string(steps) + " moves for level " +
                  std::to_string(levelno));
    return;
  }
  // A level solved without a move of the player's (a skip) still takes its line, holding no
  // best, so that every later level keeps its own line and the count keeps up with the unlocks.
  const bool noBest = steps < 1;
  if (noBest) DebugLog::Log("Records file: level " + std::to_string(levelno) + " was solved without a move; no best");
  if (levelno > MaxLevel()) {
    DebugLog::Log("Records file: refusing a record for level " + std::to_string(levelno) + ", past the last level");
    return;
  }
  std::string existing;
  if (DataFolder::FileExists(path) && !DataFolder::ReadAll(path, existing)) {
    problem_ = "cannot read '" + path + "'";
    return;
  }
  RecordsText::Arranged arranged = Text::Arrange(existing, MaxLevel(), 0);
  std::vector<std::string>& lines = arranged.lines;
  const size_t index = static_cast<size_t>(levelno - 1);
  if (index < lines.size()) {
    // The level already has its line (a completion cut off before its preferences were saved).
    if (noBest || (arranged.bests[index] > 0 && arranged.bests[index] <= steps)) {
      LoadJson();
      return;
    }
    lines[index] = Text::RecordText(levelno, steps);
    if (!Rewrite(arranged)) return;
  } else if (arranged.inOrder) {
    // A line feed goes before the record exactly when the file already has content that does
    // not end with one; the stored flag alone would put one before the first record of a
    // file that was lost and recreated.
    std::string out = !existing.empty() && existing.back() != '\n' ? "\n" : "";
    for (size_t k = lines.size() + 1; k < static_cast<size_t>(levelno); ++k) out += Text::NoBestText(static_cast<int>(k)) + "\n";
    out += noBest ? Text::NoBestText(levelno) : Text::RecordText(levelno, steps);
    // One write, so that the separator and the record land together.
    if (!DataFolder::Append(path, out)) {
      problem_ = "cannot append to '" + path + "'";
      DebugLog::Warn("Records file: the record of level " + std::to_string(levelno) + " could not be written");
      return;
    }
  } else {
    // Appended to a file out of order, the record would stand on some other level's line.
    for (size_t k = lines.size() + 1; k < static_cast<size_t>(levelno); ++k) lines.push_back(Text::NoBestText(static_cast<int>(k)));
    lines.push_back(noBest ? Text::NoBestText(levelno) : Text::RecordText(levelno, steps));
    if (!Rewrite(arranged)) {
      DebugLog::Warn("Records file: the record of level " + std::to_string(levelno) + " could not be written");
      return;
    }
  }
  prefs.SetInt(WriteFileFirstTime, 1);
  LoadJson();
  Note("Json loaded!!!!!");
}

void CountSteps::EditeJsonMoves(int level, int steps) {
  DataString = &listString;
  RecordsText::Arranged arranged;
  if (!ReadArranged(arranged, 0)) {
    DebugLog::Log("Records file: cannot be read; the edit of level " + std::to_string(level) + " is dropped");
    return;
  }
  if (level < 1 || static_cast<size_t>(level) > arranged.lines.size() || steps < 1) {
    DebugLog::Log("Records file: level " + std::to_string(level) + " has no record to edit with " +
                  std::to_string(steps) + " moves");
    return;
  }
  // Every other level's line is kept byte for byte, damaged ones included.
  arranged.lines[static_cast<size_t>(level - 1)] = Text::RecordText(level, steps);
  if (!Rewrite(arranged)) {
    DebugLog::Warn("Records file: the edit of level " + std::to_string(level) + " could not be written");
    return;
  }
  LoadJson();
  Note("Json Moves Succesfully Edited !!!!!");
}

void CountSteps::WarnIfUnsaved() {
  std::string why = engine().Prefs().SaveProblem();
  if (why.empty()) why = problem_;
  if (why.empty()) return;
  // Once per data folder and process, however often the scene is loaded.
  static std::set<std::string> told;
  const std::string folder = engine().Folder().Path();
  if (!told.insert(folder).second) return;
  DebugLog::Warn("Progress can't be saved in '" + folder + "': " + why);
  // The player is told the cause that applies; a folder that takes writes has something else
  // in the way (a folder or pipe where a file should be), which the line above names.
  std::string cause = DataFolder::WhyUnwritable(folder);
  if (cause.empty()) cause = engine().Prefs().SaveProblemForPlayer();
  if (cause.empty()) cause = "a file in the data folder can't be written";
  if (MenuController::self) MenuController::self->ShowMessage("Progress can't be saved: " + cause + ".");
}

void CountSteps::Save() {
  nlohmann::ordered_json moves{{"Key", "Moves"}, {"Value", "20"}};
  nlohmann::ordered_json time{{"Key", "time"}, {"Value", "30"}};
  nlohmann::ordered_json rec;
  rec["level"] = 1;
  rec["_attributes"] = nlohmann::ordered_json::array({moves, time});
  DebugLog::Log(rec.dump());
}
