// The platform's custom analytics events. Here they are recorded, so that tests can observe them.
#pragma once
#include <string>
#include <utility>
#include <vector>

struct AnalyticsEvent {
  std::string service;  // "platform" for the platform's own custom events
  std::string name;
  std::vector<std::pair<std::string, std::string>> params;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void Send(AnalyticsEvent event) { events.push_back(std::move(event)); }
  std::vector<AnalyticsEvent> events;
};
