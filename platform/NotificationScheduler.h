// The device's local-notification scheduler. Desktop has none, so pending notifications are
// kept in a list that tests (and the dump) can read.
#pragma once
#include <string>
#include <vector>

#include "platform/Vec3.h"

struct ScheduledNotification {
  float delaySeconds = 0;
  std::string title, message;
  Color smallIconColor{};
  std::string smallIcon;  // "bell", "clock", "heart"
  bool appIconAsLarge = true;
};

class NotificationScheduler {
 public:
  virtual ~NotificationScheduler() = default;
  virtual void Schedule(const ScheduledNotification& n) { pending.push_back(n); }
  virtual void CancelAll() { pending.clear(); }
  std::vector<ScheduledNotification> pending;
};
