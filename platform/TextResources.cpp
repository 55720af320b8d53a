// Finds text resources next to the executable, in the install folder or in the source tree.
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
  if (!ec) roots.push_back((exe.parent_path().parent_path() / "share" / "tessaro").string());
  // TESSARO_INSTALL_LEVELS and TESSARO_SOURCE_LEVELS name the levels folders themselves.
  roots.push_back(fs::path(TESSARO_INSTALL_LEVELS).parent_path().string());
  roots.push_back(fs::path(TESSARO_SOURCE_LEVELS).parent_path().string());
  return roots;
}

std::optional<std::string> TextResources::Load(const std::string& name) const {
  // Resource names are relative paths inside a root; refuse anything that climbs out.
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return std::nullopt;
  for (const auto& root : roots_) {
    for (const fs::path p : {fs::path(root) / name, fs::path(root) / (name + ".txt")}) {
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
