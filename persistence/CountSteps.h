// The best move count of every level, kept in the records file "LevelSaves/levelData.json".
#pragma once
#include <string>
#include <vector>

#include "persistence/RecordsText.h"
#include "platform/Behaviour.h"

class CountSteps : public Behaviour {
 public:
  std::string SAVE_FOLDER;
  std::string FileCheckKey = "FileCheckKey";
  std::vector<int> gameControllermoves;
  int LevelCount = 0;
  std::string LevelCountKey = "LevelCountKey";
  std::vector<std::string> listString;
  std::vector<std::string> listString2;
  std::vector<std::string>* DataString = nullptr;
  std::string WriteFileFirstTime = "WriteFileFirstTime";

  void Start() override;

  void LoadJson();
  // Record `levelno` takes `steps`: appended (after "no best" lines for any levels between)
  // when the file does not reach that level yet; an existing record is replaced only when it
  // holds no best or a higher one. A file whose lines are out of order is written anew, one
  // line per level.
  void SaveLevel(int steps, int levelno);
  void EditeJsonMoves(int level, int steps);
  void Save();

  // The records file's full path.
  std::string FilePath() const { return SAVE_FOLDER + "levelData.json"; }
  // Empty while records are kept; otherwise why they are not this session.
  const std::string& Problem() const { return problem_; }
  // Tells the player once, in the message box, that progress is not being saved, when the
  // store or the records have met a problem; the log line names the folder and the reason.
  void WarnIfUnsaved();

 private:
  // Reads the file and sorts its lines out by level, describing the first `tell` problems;
  // false when the file cannot be used.
  bool ReadArranged(RecordsText::Arranged& arranged, size_t tell);
  // Writes one line per level, in order.
  bool Rewrite(const RecordsText::Arranged& arranged);
  // "LevelCountKey" and "WriteFileFirstTime" follow the file, which is the one truth.
  void MatchCount(size_t lines);

  bool off_ = false;  // the records file is not a usable file: nothing is read or written
  std::string problem_;
};
