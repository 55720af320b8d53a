// Debug log lines to a rotated file, standard error and registered observers.
#include "platform/DebugLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/RegularFile.h"

namespace {
struct LogState {
  int fd = -1;
  std::string path;
  uint64_t maxBytes = DebugLog::kDefaultMaxFileBytes;
  uint64_t written = 0;
  bool verbose = false;
  bool quiet = false;
  std::vector<std::pair<DebugLog::Sink, void*>> sinks;
};
LogState& State() {
  static LogState s;
  return s;
}

void Write(std::string_view line, bool toStderr);

void CloseFd(LogState& s) {
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
}

// Opens the log for appending, only as a regular file: a named pipe put there would hold the
// game at its start until something read it. Says once on standard error when it cannot.
void OpenFd(LogState& s, int extraFlags) {
  std::string why;
  s.fd = RegularFile::Open(s.path, O_WRONLY | O_APPEND | O_CREAT | extraFlags, why);
  if (s.fd >= 0) return;
  s.written = 0;
  Write("Debug log: cannot open '" + s.path + "': " + why + "; debug lines are not kept", true);
}

void Rotate(LogState& s) {
  CloseFd(s);
  // rename() replaces whatever stands at the older name without opening it; when it fails (a
  // folder there), the current file starts again instead, so the bound still holds.
  std::error_code ec;
  std::filesystem::rename(s.path, s.path + ".1", ec);
  OpenFd(s, O_TRUNC);
  s.written = 0;
}

void WriteFully(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a full disk: the line is lost, the game goes on
    p += n;
    left -= static_cast<size_t>(n);
  }
}

void ToFile(LogState& s, std::string_view line) {
  if (s.fd < 0) return;
  // Rotating before the line keeps a file from ever passing its bound by more than one line.
  if (s.written > 0 && s.written + line.size() + 1 > s.maxBytes) Rotate(s);
  if (s.fd < 0) return;
  std::string text(line);
  text += '\n';
  WriteFully(s.fd, text);
  s.written += text.size();
}

void ToStderr(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

void Write(std::string_view line, bool toStderr) {
  auto& s = State();
  // Quiet wins over verbose as well, and sinks are not affected by either.
  if (toStderr && !s.quiet) ToStderr(line);
  ToFile(s, line);
  for (auto& [sink, ctx] : s.sinks) sink(line, ctx);
}
}  // namespace

namespace DebugLog {
void Log(std::string_view line) { Write(line, State().verbose); }
void Warn(std::string_view line) { Write(line, true); }
void OpenFile(const std::string& path, uint64_t maxBytes) {
  auto& s = State();
  CloseFd(s);
  s.path = path;
  s.maxBytes = maxBytes;
  OpenFd(s, 0);
  struct stat st {};
  s.written = s.fd >= 0 && ::fstat(s.fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}
void CloseFile() {
  auto& s = State();
  CloseFd(s);
  s.path.clear();
  s.written = 0;
}
void StderrToLogDuring(const std::function<void()>& fn) {
  auto& s = State();
  if (s.verbose || s.fd < 0) {
    fn();
    return;
  }
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  if (saved < 0) {
    fn();
    return;
  }
  // The log's own descriptor, so the library writes where the log writes, and nothing in the
  // folder is opened a second time.
  ::dup2(s.fd, STDERR_FILENO);
  fn();
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  // What the library wrote counts towards the file's bound.
  struct stat st {};
  if (::fstat(s.fd, &st) == 0) s.written = static_cast<uint64_t>(st.st_size);
}
void SetVerbose(bool verbose) { State().verbose = verbose; }
void SetQuiet(bool quiet) { State().quiet = quiet; }
void AddSink(Sink sink, void* ctx) { State().sinks.emplace_back(sink, ctx); }
void RemoveSink(Sink sink, void* ctx) {
  auto& v = State().sinks;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->first == sink && it->second == ctx) {
      v.erase(it);
      return;
    }
}
}  // namespace DebugLog
