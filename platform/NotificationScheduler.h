// The device's local-notification scheduler: shows a notification after a delay, even when the
// game is not running, and cancels every pending notification of the app.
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
  virtual void Schedule(const ScheduledNotification& n) = 0;
  virtual void CancelAll() = 0;
  // The notifications scheduled and not cancelled, oldest first.
  virtual const std::vector<ScheduledNotification>& Pending() const = 0;
};
