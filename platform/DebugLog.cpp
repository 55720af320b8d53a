// Debug log lines to a rotated file, standard error and registered observers.
#include "platform/DebugLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {
// Sends each line to standard error, a size-bounded file and the registered sinks, in that order.
// One process-wide state holds the open file, its byte count, the verbose and quiet switches and
// the sinks. Log and Warn both go through Write and differ only in whether standard error is
// wanted. The byte count starts from the size of the file being opened and decides when it is
// rotated.
struct LogState {
  std::ofstream file;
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

void Rotate(LogState& s) {
  s.file.close();
  std::error_code ec;
  std::filesystem::rename(s.path, s.path + ".1", ec);
  s.file.open(s.path, std::ios::trunc);
  s.written = 0;
}

// With a bound of 100 and 95 bytes written, a 4-character line and its newline still fit exactly;
// a 5-character line rotates first.
void ToFile(LogState& s, std::string_view line) {
  if (!s.file.is_open()) return;
  // Rotating before the line keeps a file from ever passing its bound by more than one line.
  if (s.written > 0 && s.written + line.size() + 1 > s.maxBytes) Rotate(s);
  s.file << line << '\n';
  s.file.flush();
  s.written += line.size() + 1;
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
  s.file.close();
  s.path = path;
  s.maxBytes = maxBytes;
  std::error_code ec;
  uint64_t size = std::filesystem::exists(path, ec) ? std::filesystem::file_size(path, ec) : 0;
  s.written = ec ? 0 : size;
  s.file.open(path, std::ios::app);
}
void CloseFile() {
  auto& s = State();
  s.file.close();
  s.path.clear();
  s.written = 0;
}
void StderrToLogDuring(const std::function<void()>& fn) {
  auto& s = State();
  if (s.verbose || !s.file.is_open()) {
    fn();
    return;
  }
  // Text already buffered must leave through the old descriptor before the swap.
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  // Append mode makes these writes land after the lines written through the stream.
  const int fd = ::open(s.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (saved < 0 || fd < 0) {
    if (saved >= 0) ::close(saved);
    if (fd >= 0) ::close(fd);
    fn();
    return;
  }
  ::dup2(fd, STDERR_FILENO);
  ::close(fd);
  fn();
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  // What the library wrote counts towards the file's bound.
  std::error_code ec;
  uint64_t size = std::filesystem::file_size(s.path, ec);
  if (!ec) s.written = size;
}
void SetVerbose(bool verbose) { State().verbose = verbose; }
void SetQuiet(bool quiet) { State().quiet = quiet; }
void AddSink(Sink sink, void* ctx) { State().sinks.emplace_back(sink, ctx); }
void RemoveSink(Sink sink, void* ctx) {
  auto& v = State().sinks;
  // Drops one match per call, so a pair added twice needs two removals.
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->first == sink && it->second == ctx) {
      v.erase(it);
      return;
    }
}
}  // namespace DebugLog
