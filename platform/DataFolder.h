// The persistent data folder and the file operations the game may use on it.
#pragma once
#include <string>

class DataFolder {
 public:
  explicit DataFolder(std::string root);
  // The persistent data path, without a trailing slash.
  const std::string& Path() const { return root_; }
  // $XDG_DATA_HOME/tessaro, or ~/.local/share/tessaro when XDG_DATA_HOME is unset or empty.
  static std::string DefaultRoot();
  // Creates the root with any missing parents; false (and a log line) when it cannot.
  bool Ensure() const;

  // File helpers; every failure returns false and logs a line naming the path.
  static bool DirectoryExists(const std::string& path);
  static bool FileExists(const std::string& path);
  static bool CreateDirectories(const std::string& path);
  static bool ReadAll(const std::string& path, std::string& out);
  static bool WriteAll(const std::string& path, const std::string& text);
  static bool Append(const std::string& path, const std::string& text);
  static bool Delete(const std::string& path);
  // Writes a temporary file in the same folder, flushes it to disk and renames it over
  // `path`, so a crash leaves either the old or the new content, never a mix.
  static bool ReplaceAtomically(const std::string& path, const std::string& text);

 private:
  std::string root_;
};
