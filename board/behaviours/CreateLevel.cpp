// Writes an authored board in the level text format, replacing any earlier file of that number.
#include "board/behaviours/CreateLevel.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "board/logic/LevelText.h"
#include "platform/DataFolder.h"
#include "platform/DebugLog.h"

std::string CreateLevel::LevelText() const {
  std::vector<boardlogic::LevelRecord> records;
  if (levelTiles)
    for (const auto& child : levelTiles->Children()) {
      Vec3 p = child->Position();
      records.push_back({boardlogic::LevelKindForTag(child->tag), p.x, p.y});
    }
  return boardlogic::WriteLevelText(records);
}

std::string CreateLevel::OutputPath() const {
  // The name is written with a backslash separator; here the folder separator is "/".
  std::string name = boardlogic::CreateLevelFileName(levelNum);
  std::replace(name.begin(), name.end(), '\\', '/');
  return (std::filesystem::path(outputFolder) / name).string();
}

void CreateLevel::Awake() {
  if (!levelTiles) {
    DebugLog::Log("CreateLevel: no levelTiles set; level " + std::to_string(levelNum) + " not written");
    return;
  }
  const std::string path = OutputPath();
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (!folder.empty() && !DataFolder::DirectoryExists(folder) && !DataFolder::CreateDirectories(folder)) return;
  written = DataFolder::ReplaceAtomically(path, LevelText());
  if (written) DebugLog::Log("CreateLevel: wrote " + path);
}
