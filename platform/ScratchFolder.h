// A private temporary folder, removed with everything in it when this object goes: the data
// folder of an engine that was given none, so it never touches the player's real one.
#pragma once
#include <string>

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // The folder's path; when no folder could be made, a path that cannot be created, so every
  // write fails (and logs) instead of landing somewhere shared.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool made_ = false;
};
