// Where every analytics event of the game goes on this machine: a bounded list of the newest
// events (read by tests and drained by the runner's dump) and, when attached, a local log file
// in the data folder that never leaves the machine.
#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct AnalyticsEvent {
  std::string service;  // "gameanalytics", "facebook", or "platform" for the platform's own events
  std::string name;
  std::vector<std::pair<std::string, std::string>> params;
  std::string value;  // the event's value as sent, empty when it has none
};

class Analytics {
 public:
  // The newest this many events are kept in the log file.
  static constexpr size_t kMaxEvents = 10000;
  // The newest this many are kept in memory (`events`): a level sends half a dozen, so the
  // file's bound would let the list grow through the first 1,500 levels of a session.
  static constexpr size_t kKeptEvents = 1000;

  virtual ~Analytics() = default;
  virtual void Send(AnalyticsEvent event);
  // Appends every later event to `path` (one JSON line each with service, name, value and
  // the clock's time), keeping the newest kMaxEvents lines of it.
  void AttachLog(std::string path, std::function<long long()> unixSeconds);
  // The events sent since the previous call.
  std::vector<AnalyticsEvent> TakeNew();

  std::deque<AnalyticsEvent> events;

 private:
  void Trim();
  std::optional<std::string> logPath_;
  std::function<long long()> clock_;
  size_t logLines_ = 0;
  size_t undrained_ = 0;
};

// A number as the analytics texts show it: whole values without a fraction.
std::string AnalyticsNumber(double value);
