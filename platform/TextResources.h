// Text resources loaded by name ("levels/39"), searched beside the executable and in the install.
#pragma once
#include <optional>
#include <string>
#include <vector>

class TextResources {
 public:
  // Searches the given roots in order; with none, the built-in defaults.
  explicit TextResources(std::vector<std::string> roots = DefaultRoots());
  // The text of resource `name` (tried as `root/name` and `root/name.txt`), or nothing.
  std::optional<std::string> Load(const std::string& name) const;
  static std::vector<std::string> DefaultRoots();
  const std::vector<std::string>& Roots() const { return roots_; }

 private:
  std::vector<std::string> roots_;
};
