// A scheduler that only keeps its pending notifications in memory (tests, and runs that must
// not reach the desktop).
#pragma once
#include "platform/NotificationScheduler.h"

class RecordingNotificationScheduler final : public NotificationScheduler {
 public:
  void Schedule(const ScheduledNotification& n) override { pending_.push_back(n); }
  void CancelAll() override { pending_.clear(); }
  const std::vector<ScheduledNotification>& Pending() const override { return pending_; }

 private:
  std::vector<ScheduledNotification> pending_;
};
