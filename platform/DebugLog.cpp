// Debug log lines to standard error, an optional file and registered observers.
#include "platform/DebugLog.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <vector>

namespace {
struct LogState {
  std::ofstream file;
  bool quiet = false;
  std::vector<std::pair<DebugLog::Sink, void*>> sinks;
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

namespace DebugLog {
void Log(std::string_view line) {
  auto& s = State();
  if (!s.quiet) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file.is_open()) {
    s.file << line << '\n';
    s.file.flush();
  }
  for (auto& [sink, ctx] : s.sinks) sink(line, ctx);
}
void OpenFile(const std::string& path) {
  auto& s = State();
  s.file.close();
  s.file.open(path, std::ios::app);
}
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
