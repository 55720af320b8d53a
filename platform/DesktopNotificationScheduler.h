// Reminders on a desktop: the pending notifications are kept in a file of the data folder, so
// the cancel at every start also withdraws those of earlier runs, and each one is handed to the
// user service manager as a transient timer that shows it through the desktop's notification
// service when it falls due, even when the game is closed.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/NotificationScheduler.h"

class DesktopNotificationScheduler final : public NotificationScheduler {
 public:
  // `handOff` false only records (scripted runs must not reach the desktop).
  DesktopNotificationScheduler(std::string path, std::function<int64_t()> unixSeconds, bool handOff);
  void Schedule(const ScheduledNotification& n) override;
  void CancelAll() override;
  const std::vector<ScheduledNotification>& Pending() const override { return pending_; }

  // The argument vectors handed to the service manager (kept visible for tests).
  static std::vector<std::string> TimerCommand(const std::string& unit, int64_t delaySeconds, const ScheduledNotification& n);
  static std::vector<std::string> StopCommand(const std::string& unit);

 private:
  struct Entry {
    int64_t due = 0;
    std::string unit;  // empty when it was only recorded
  };
  void Load();
  void Save() const;
  bool ManagerReachable();

  std::string path_;
  std::function<int64_t()> now_;
  bool handOff_;
  bool checked_ = false, reachable_ = false;
  std::vector<ScheduledNotification> pending_;
  std::vector<Entry> entries_;  // parallel to pending_
};
