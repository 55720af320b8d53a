// The bounded event list and the local analytics log.
#include "platform/Analytics.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/DataFolder.h"
#include "platform/DebugLog.h"

std::string AnalyticsNumber(double value) {
  // Below 1e15 a whole double is exact and fits a long long, so 3.0 gives "3"; anything else takes
  // %g's six significant digits, so 1234567.5 gives "1.23457e+06".
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", value);
  return buf;
}

void Analytics::AttachLog(std::string path, std::function<long long()> unixSeconds) {
  logPath_ = std::move(path);
  clock_ = std::move(unixSeconds);
  std::string text;
  logLines_ = 0;
  // Lines left by earlier sessions count towards the limit too; a missing or unreadable file
  // counts as 0.
  if (DataFolder::FileExists(*logPath_) && DataFolder::ReadAll(*logPath_, text))
    for (char c : text)
      if (c == '\n') ++logLines_;
  Trim();
}

void Analytics::Send(AnalyticsEvent event) {
  if (logPath_) {
    nlohmann::ordered_json j;
    j["time"] = clock_ ? clock_() : 0;
    j["service"] = event.service;
    j["name"] = event.name;
    j["value"] = event.value;
    // With the replace handler, invalid UTF-8 in an event becomes a replacement character; the
    // default handler would throw here.
    if (DataFolder::Append(*logPath_, j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n")) {
      ++logLines_;
    } else {
      // Said once (the line above): a log that cannot be written is not tried at every event.
      DebugLog::Log("Analytics: events are not kept in '" + *logPath_ + "' this session");
      // Without a path, Send and Trim skip the file, while events still reach the memory list.
      logPath_.reset();
    }
    // Rewritten in steps of a tenth, not at every event, so that appending stays cheap.
    if (logLines_ >= kMaxEvents + kMaxEvents / 10) Trim();
  }
  events.push_back(std::move(event));
  if (events.size() > kKeptEvents) events.pop_front();
  // The cap keeps TakeNew's start inside the deque: after 1,200 sends without a call, it returns
  // the newest 1,000.
  undrained_ = std::min(undrained_ + 1, events.size());
}

std::vector<AnalyticsEvent> Analytics::TakeNew() {
  std::vector<AnalyticsEvent> out(events.end() - static_cast<std::ptrdiff_t>(undrained_), events.end());
  undrained_ = 0;
  return out;
}

void Analytics::Trim() {
  if (!logPath_ || logLines_ <= kMaxEvents) return;
  std::string text;
  if (!DataFolder::ReadAll(*logPath_, text)) return;
  std::istringstream in(text);
  std::deque<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    lines.push_back(std::move(line));
    if (lines.size() > kMaxEvents) lines.pop_front();
  }
  std::string kept;
  for (auto& l : lines) kept += l + "\n";
  // The count changes only once the file is replaced, so after a failure a later Send tries again.
  if (DataFolder::ReplaceAtomically(*logPath_, kept)) logLines_ = lines.size();
}
