// Finds text resources beside the executable or in the install's data folder.
#include "platform/TextResources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TextResources::TextResources(std::vector<std::string> roots) : roots_(std::move(roots)) {}

std::vector<std::string> TextResources::DefaultRoots() {
  std::vector<std::string> roots;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Found relative to the executable first, so a moved or copied install keeps its levels:
    // the build tree has them beside it, an install as far from its executable as the build's
    // install folders are apart (bin/../share/tessaro, or games/../share/games/tessaro for the
    // Debian package), so that a package unpacked anywhere plays its own levels.
    fs::path dir = exe.parent_path();
    roots.push_back(dir.string());
#ifdef TESSARO_DATA_FROM_BINARY  // the browser build has no install folders
    roots.push_back((dir / TESSARO_DATA_FROM_BINARY).lexically_normal().string());
#endif
  }
  roots.push_back(TESSARO_INSTALL_DATA);
  return roots;
}

std::optional<std::string> TextResources::Load(const std::string& name) const {
  // Resource names are relative paths inside a root; refuse anything that climbs out.
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return std::nullopt;
  for (const auto& root : roots_) {
    for (const fs::path& p : {fs::path(root) / name, fs::path(root) / (name + ".txt")}) {
      std::error_code ec;
      if (!fs::is_regular_file(p, ec)) continue;
      std::ifstream in(p, std::ios::binary);
      if (!in) continue;
      std::ostringstream ss;
      ss << in.rdbuf();
      return ss.str();
    }
  }
  return std::nullopt;
}
