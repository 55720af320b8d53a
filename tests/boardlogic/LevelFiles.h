// Test helper: reads the level text resources of the source tree.
#pragma once
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

inline std::filesystem::path LevelsDir() { return std::filesystem::path(TESSARO_SOURCE_DIR) / "levels"; }

// The text of resource "levels/<n>", or nullopt when the file is missing.
inline std::optional<std::string> ReadLevelResource(const std::string& name) {
  std::ifstream in(LevelsDir() / name, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
