// The best move count of every level, kept in the records file "LevelSaves/levelData.json".
#pragma once
#include <string>
#include <vector>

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
  void SaveLevel(int steps, int levelno);
  void EditeJsonMoves(int level, int steps);
  void Save();

  // The records file's full path.
  std::string FilePath() const { return SAVE_FOLDER + "levelData.json"; }
};
