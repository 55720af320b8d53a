// The persistent data folder and the file operations the game may use on it.
#pragma once
#include <string>

class DataFolder {
 public:
  explicit DataFolder(std::string root);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  // The persistent data path, without a trailing slash.
  const std::string& Path() const { return root_; }
  // $XDG_DATA_HOME/tessaro, or ~/.local/share/tessaro when XDG_DATA_HOME is unset or empty.
  static std::string DefaultRoot();
  // Creates the root with any missing parents; false (and a log line) when it cannot.
  bool Ensure() const;

  enum class LockResult { kLocked, kHeldElsewhere, kUnavailable };
  // Takes an advisory lock on the root folder itself and on "tessaro.lock" in it, held until
  // this object goes (the kernel drops them when the process dies). kHeldElsewhere when another
  // process holds either; kUnavailable (with `why`) only when neither can be taken.
  LockResult Lock(std::string& why);

  // Why files cannot be written in `folder`, in the words the player is shown: "the data folder
  // is read-only" or "the disk is full"; empty when neither is the case. `err`, the error a
  // write met, is taken first when it says which; otherwise the folder is looked at.
  static std::string WhyUnwritable(const std::string& folder, int err = 0);

  // File helpers; every failure returns false and logs a line naming the path. Symbolic links
  // are never followed, and only regular files are read or written: a named pipe, device or
  // folder in a file's place is refused rather than waited on, and left as it stands.
  static bool DirectoryExists(const std::string& path);
  static bool FileExists(const std::string& path);
  // Empty when `path` is missing or a regular file; otherwise what stands there instead
  // ("a symbolic link", "a named pipe", "a folder", ...).
  static std::string OtherThanFile(const std::string& path);
  static bool CreateDirectories(const std::string& path);
  static bool ReadAll(const std::string& path, std::string& out);
  static bool WriteAll(const std::string& path, const std::string& text);
  static bool Append(const std::string& path, const std::string& text);
  static bool Delete(const std::string& path);
  // Writes a temporary file in the same folder, flushes it to disk and renames it over
  // `path`, so a crash leaves either the old or the new content, never a mix.
  static bool ReplaceAtomically(const std::string& path, const std::string& text);
  // Called after every file change above that succeeded (write, append, delete, replace),
  // for a host whose files reach lasting storage only when it is told (a browser's page
  // storage); nullptr, the default, for none.
  static void SetChangeListener(void (*listener)());

 private:
  std::string root_;
  int lockFd_ = -1;
  int folderFd_ = -1;
};
