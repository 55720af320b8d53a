// The platform's debug log: debug lines to a bounded log file (and to standard error when
// verbose), warnings to standard error always.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace DebugLog {
// A debug line: to the log file when one is open, to standard error only when verbose.
void Log(std::string_view line);
// A line the player should see: to standard error (unless quiet) and to the log file.
void Warn(std::string_view line);
// Writes every line to this file. When it grows past `maxBytes` it is renamed to `path` + ".1"
// (replacing the older one) and a fresh file is started, so the newest lines are kept.
inline constexpr uint64_t kDefaultMaxFileBytes = 2u * 1024 * 1024;
void OpenFile(const std::string& path, uint64_t maxBytes = kDefaultMaxFileBytes);
void CloseFile();
// Runs `fn` with the process's standard error sent to the log file (when one is open and the
// log is not verbose): for libraries that print their own complaints there.
void StderrToLogDuring(const std::function<void()>& fn);
// Debug lines also go to standard error (the command line's --verbose).
void SetVerbose(bool verbose);
// Silences standard error (tests that provoke many log lines); the file still gets them.
void SetQuiet(bool quiet);
// Observers see every line; tests use this to check that a failure was logged.
using Sink = void (*)(std::string_view line, void* ctx);
void AddSink(Sink sink, void* ctx);
void RemoveSink(Sink sink, void* ctx);
}  // namespace DebugLog
