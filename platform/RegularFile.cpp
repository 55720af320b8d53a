// The one way the game opens files of its data folder.
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace RegularFile {

std::string KindOf(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "a device";
}

int Open(const std::string& path, int flags, std::string& why) {
  const bool truncate = (flags & O_TRUNC) != 0;
  int fd = ::open(path.c_str(), (flags & ~O_TRUNC) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    int err = errno;
    // A pipe opened for writing without a reader, or a link refused by O_NOFOLLOW.
    if (err == ELOOP)
      why = "it is a symbolic link";
    else if (err == ENXIO)
      why = "it is a named pipe";
    else if (err == EISDIR)
      why = "it is a folder";
    else
      why = std::strerror(err);
    errno = (err == ELOOP || err == ENXIO || err == EISDIR) ? 0 : err;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    why = std::strerror(err);
    errno = err;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "it is " + KindOf(st.st_mode) + ", not a regular file";
    errno = 0;
    return -1;
  }
  // Regular files ignore the flag, but the descriptor is plain from here on.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (truncate && ::ftruncate(fd, 0) != 0) {
    int err = errno;
    ::close(fd);
    why = std::strerror(err);
    errno = err;
    return -1;
  }
  return fd;
}

}  // namespace RegularFile
