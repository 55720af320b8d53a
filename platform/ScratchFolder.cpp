// Temporary data folders under the system's temporary directory.
#include "platform/ScratchFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/DebugLog.h"

namespace fs = std::filesystem;

// The constructor makes a uniquely named folder and the destructor deletes it with its contents;
// made_ links the two, so the fallback path is never handed to remove_all.
ScratchFolder::ScratchFolder() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string templ = (base / "tessaro-engine-XXXXXX").string();
  // mkdtemp fills in the X's in place, so it needs a writable, zero-terminated copy of the
  // template.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data())) {
    path_ = buf.data();
    made_ = true;
  } else {
    path_ = "/dev/null/tessaro-no-data-folder";
    DebugLog::Log("ScratchFolder: cannot make a temporary folder under '" + base.string() + "'");
  }
}

ScratchFolder::~ScratchFolder() {
  if (!made_) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
  if (ec) DebugLog::Log("ScratchFolder: cannot remove '" + path_ + "': " + ec.message());
}
