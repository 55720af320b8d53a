// The persistent data folder: where it is, and file operations on it that log instead of throwing.
#include "platform/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/DebugLog.h"
#include "platform/RegularFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFallbackRoot = ".tessaro-data";

std::string StripTrailingSlashes(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

void LogError(const char* what, const std::string& path, const std::string& why) {
  DebugLog::Warn(std::string("DataFolder: cannot ") + what + " '" + path + "': " + why);
}

void LogErrno(const char* what, const std::string& path, int err) { LogError(what, path, std::strerror(err)); }

bool WriteFully(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Opens without following a final symbolic link and without blocking (a named pipe would
// otherwise wait for a writer), then makes sure it is a regular file. -1 after a log line.
int OpenRegular(const std::string& path, int flags, const char* what) {
  std::string why;
  int fd = RegularFile::Open(path, flags, why);
  if (fd < 0) LogError(what, path, why);
  return fd;
}

// Opens with the given flags and writes everything; close() is checked too, since some file
// systems report a failed write only there. An append that fails part-way (a full disk) is
// cut back to where it began, so the file never ends in half a line.
bool WriteWithFlags(const std::string& path, const std::string& text, int flags, const char* what) {
  int fd = OpenRegular(path, flags | O_WRONLY | O_CREAT, what);
  if (fd < 0) return false;
  struct stat before {};
  const bool append = (flags & O_APPEND) != 0;
  if (append && ::fstat(fd, &before) != 0) before.st_size = -1;
  bool ok = WriteFully(fd, text);
  int err = errno;
  if (!ok && append && before.st_size >= 0) (void)::ftruncate(fd, before.st_size);
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) LogErrno(what, path, err);
  return ok;
}

void (*changeListener)() = nullptr;

bool Changed(bool ok) {
  if (ok && changeListener) changeListener();
  return ok;
}

}  // namespace

void DataFolder::SetChangeListener(void (*listener)()) { changeListener = listener; }

DataFolder::DataFolder(std::string root) : root_(StripTrailingSlashes(std::move(root))) {
  // An empty root would put "/LevelSaves/" at the top of the file system.
  if (root_.empty()) {
    DebugLog::Log(std::string("DataFolder: empty data folder path, using '") + kFallbackRoot + "'");
    root_ = kFallbackRoot;
  }
}

std::string DataFolder::DefaultRoot() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) {
    // Relative values are invalid for this variable and must be ignored.
    if (xdg[0] == '/') return StripTrailingSlashes(xdg) + "/tessaro";
    DebugLog::Log(std::string("DataFolder: ignoring relative XDG_DATA_HOME '") + xdg + "'");
  }
  const char* home = std::getenv("HOME");
  if (home && *home) return StripTrailingSlashes(home) + "/.local/share/tessaro";
  DebugLog::Log(std::string("DataFolder: neither XDG_DATA_HOME nor HOME is set, using '") + kFallbackRoot +
                "' in the working directory");
  return kFallbackRoot;
}

DataFolder::~DataFolder() {
  if (lockFd_ >= 0) ::close(lockFd_);
  if (folderFd_ >= 0) ::close(folderFd_);
}

bool DataFolder::Ensure() const { return CreateDirectories(root_); }

DataFolder::LockResult DataFolder::Lock(std::string& why) {
  if (lockFd_ >= 0 || folderFd_ >= 0) return LockResult::kLocked;
  // The folder itself is what is locked: a lock file can be replaced by a folder, a pipe or a
  // link that cannot be locked, and each copy would then go on alone. Locking a folder needs
  // only read access, so a read-only folder is kept to one copy as well.
  int dfd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::string folderWhy;
  if (dfd < 0) {
    folderWhy = "cannot open '" + root_ + "': " + std::strerror(errno);
  } else if (::flock(dfd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    ::close(dfd);
    dfd = -1;
    if (err == EWOULDBLOCK) {
      why = "another process holds the lock on '" + root_ + "'";
      return LockResult::kHeldElsewhere;
    }
    // Some network file systems lock only files opened for writing.
    folderWhy = "cannot lock '" + root_ + "': " + std::strerror(err);
  }

  // The lock file besides: copies of earlier versions lock only that, and it stands in for the
  // folder where a folder cannot be locked.
  const std::string path = root_ + "/tessaro.lock";
  std::string fileWhy;
  int fd = RegularFile::Open(path, O_RDWR | O_CREAT, fileWhy);
  // A read-only folder may still hold the lock file of an earlier run; a read lock on it
  // still keeps two copies apart.
  if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = RegularFile::Open(path, O_RDONLY, fileWhy);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    ::close(fd);
    fd = -1;
    if (err == EWOULDBLOCK) {
      if (dfd >= 0) ::close(dfd);
      why = "another process holds '" + path + "'";
      return LockResult::kHeldElsewhere;
    }
    fileWhy = std::string("cannot lock it: ") + std::strerror(err);
  }
  folderFd_ = dfd;
  lockFd_ = fd;
  if (dfd >= 0 || fd >= 0) {
    if (fd < 0) DebugLog::Log("DataFolder: '" + path + "' is not used (" + fileWhy + "); the folder itself is locked");
    return LockResult::kLocked;
  }
  why = folderWhy + "; '" + path + "': " + fileWhy;
  return LockResult::kUnavailable;
}

std::string DataFolder::WhyUnwritable(const std::string& folder, int err) {
  static const std::string kReadOnly = "the data folder is read-only", kFull = "the disk is full";
  if (err == ENOSPC || err == EDQUOT) return kFull;
  if (err == EROFS || err == EACCES || err == EPERM) return kReadOnly;
  struct statvfs vs {};
  const bool known = ::statvfs(folder.c_str(), &vs) == 0;
  if (known && (vs.f_flag & ST_RDONLY)) return kReadOnly;
  if (::access(folder.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) return kReadOnly;
  // The blocks kept back for the administrator count for a game run by the administrator.
  if (known && (::geteuid() == 0 ? vs.f_bfree : vs.f_bavail) == 0) return kFull;
  if (known && vs.f_files > 0 && (::geteuid() == 0 ? vs.f_ffree : vs.f_favail) == 0) return kFull;
  return "";
}

std::string DataFolder::OtherThanFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "";
  return RegularFile::KindOf(st.st_mode);
}

bool DataFolder::DirectoryExists(const std::string& path) {
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
    LogError("inspect", path, ec.message());
  return !ec && fs::is_directory(st);
}

bool DataFolder::FileExists(const std::string& path) {
  std::error_code ec;
  fs::file_status st = fs::symlink_status(path, ec);
  if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
    LogError("inspect", path, ec.message());
  return !ec && fs::is_regular_file(st);
}

bool DataFolder::CreateDirectories(const std::string& path) {
  if (path.empty()) {
    LogError("create folder", path, "empty path");
    return false;
  }
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) {
    LogError("create folder", path, ec.message());
    return false;
  }
  // create_directories is content when the path exists as something other than a folder.
  if (!fs::is_directory(path, ec)) {
    LogError("create folder", path, "exists and is not a folder");
    return false;
  }
  return true;
}

bool DataFolder::ReadAll(const std::string& path, std::string& out) {
  int fd = OpenRegular(path, O_RDONLY, "read");
  if (fd < 0) return false;
  std::string text;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      LogErrno("read", path, err);
      return false;
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  out = std::move(text);
  return true;
}

bool DataFolder::WriteAll(const std::string& path, const std::string& text) {
  return Changed(WriteWithFlags(path, text, O_TRUNC, "write"));
}

bool DataFolder::Append(const std::string& path, const std::string& text) {
  return Changed(WriteWithFlags(path, text, O_APPEND, "append to"));
}

bool DataFolder::Delete(const std::string& path) {
  std::error_code ec;
  bool removed = fs::remove(path, ec);
  if (ec) {
    LogError("delete", path, ec.message());
    return false;
  }
  if (!removed) {
    LogError("delete", path, "no such file");
    return false;
  }
  return Changed(true);
}

bool DataFolder::ReplaceAtomically(const std::string& path, const std::string& text) {
  fs::path target(path);
  std::string dir = target.parent_path().empty() ? "." : target.parent_path().string();
  std::string name = target.filename().string();
  if (name.empty()) {
    LogError("replace", path, "not a file name");
    return false;
  }
  // A link, pipe or folder in the file's place is left as it stands: the rename would put a file
  // where the player (or another program) keeps something else.
  struct stat old {};
  if (::lstat(path.c_str(), &old) == 0 && !S_ISREG(old.st_mode)) {
    LogError("replace", path, "it is " + RegularFile::KindOf(old.st_mode) + ", not a regular file");
    return false;
  }
  // The temporary lives in the target's own folder: rename is atomic only within one file system.
  std::string tmp = dir + "/." + name + ".tmp-XXXXXX";
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) {
    LogErrno("replace", path, errno);
    return false;
  }
  auto abandon = [&](int err) {
    ::close(fd);
    ::unlink(tmp.c_str());
    LogErrno("replace", path, err);
    return false;
  };
  // mkstemp makes the file private; keep the mode of the file being replaced instead.
  mode_t mode = S_ISREG(old.st_mode) ? (old.st_mode & 07777) : 0644;
  if (::fchmod(fd, mode) != 0) return abandon(errno);
  if (!WriteFully(fd, text)) return abandon(errno);
  if (::fsync(fd) != 0) return abandon(errno);
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    LogErrno("replace", path, err);
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    LogErrno("replace", path, err);
    return false;
  }
  // The rename itself is only durable once the folder's entry is on disk.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0 || ::fsync(dfd) != 0) {
    // The new content is in place; only its survival across a power cut is in doubt.
    LogErrno("flush the folder of", path, errno);
    if (dfd >= 0) ::close(dfd);
    return Changed(true);
  }
  ::close(dfd);
  return Changed(true);
}
