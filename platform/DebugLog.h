// The platform's debug log: one line per call, to standard error and optionally a log file.
#pragma once
#include <string>
#include <string_view>

namespace DebugLog {
// Writes one line to standard error (and to the log file, when one is open).
void Log(std::string_view line);
// Also mirror every line to this file (the windowed game keeps one in the data folder).
void OpenFile(const std::string& path);
// Silences standard error (tests that provoke many log lines); the file still gets them.
void SetQuiet(bool quiet);
// Observers see every line; tests use this to check that a failure was logged.
using Sink = void (*)(std::string_view line, void* ctx);
void AddSink(Sink sink, void* ctx);
void RemoveSink(Sink sink, void* ctx);
}  // namespace DebugLog
