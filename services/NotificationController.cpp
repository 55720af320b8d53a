// Reminder notifications through the platform's scheduler.
#include "services/NotificationController.h"

#include "platform/DebugLog.h"
#include "platform/Engine.h"

namespace {
// Schedules reminders for a player who has left, with delays in seconds. CreateNotifications is
// the full round: it cancels everything, then schedules the six-hour, gift and day reminders. One
// flag per kind blocks a second copy, and the flags are reset only together with a cancellation,
// so they stay in step with the scheduler.
constexpr Color kBlue{0, 0.6f, 1, 1};
}

NotificationController::~NotificationController() {
  if (_instance == this) _instance = nullptr;
}

void NotificationController::Awake() {
  _instance = this;
  // Every start withdraws the reminders of the previous run.
  engine().Notifications().CancelAll();
  isSixHourNotificationCalled = isGiftNotificationCalled = isDayNotificationCalled = false;
}

void NotificationController::OnDestroy() { DebugLog::Log("Exit"); }

void NotificationController::CancelAll() {
  engine().Notifications().CancelAll();
  isSixHourNotificationCalled = isGiftNotificationCalled = isDayNotificationCalled = false;
}

void NotificationController::SendSixHourNotification() {
  if (isSixHourNotificationCalled) return;
  // A draw below 0.5 picks the first text; exactly 0.5 picks the second.
  std::string msg = engine().Random().Value() < 0.5f ? "You know, it\u2019s the perfect time to play Tessaro\u2026"
                                                    : "Tickle your brain and place the tiles in the right place!";
  engine().Notifications().Schedule({21600, "Tessaro", msg, kBlue, "bell", true});
  isSixHourNotificationCalled = true;
}

void NotificationController::SendGiftNotification(float time) {
  // With no positive time nothing is scheduled and the flag stays false, so a later call with a
  // valid time still works.
  if (time <= 0 || isGiftNotificationCalled) return;
  engine().Notifications().Schedule({time, "Tessaro", "Come back and collect more coins!", kBlue, "clock", true});
  isGiftNotificationCalled = true;
}

void NotificationController::Send24HourNotification() {
  if (isDayNotificationCalled) return;
  engine().Notifications().Schedule(
      {86400, "Tessaro", "Hope you\u2019re well rested\u201d - \u201cTime to test your reflexes in Tessaro", kBlue, "heart", true});
  isDayNotificationCalled = true;
}

void NotificationController::CreateNotifications(float giftTIme) {
  // Must come first: it resets the flags, without which a repeated call would return early from
  // each kind already scheduled. CreateNotifications(0) leaves two reminders, at 21600 and 86400
  // seconds.
  CancelAll();
  SendSixHourNotification();
  SendGiftNotification(giftTIme);
  Send24HourNotification();
}

void NotificationController::ScheduleSimple() {
  // No flag is checked or set here, so each call schedules another notification.
  engine().Notifications().Schedule({5, "Simple notification", "Customize icon and color", {1, 0.3f, 0.15f, 1}, "bell", false});
}

void NotificationController::ScheduleNormal(float delay, const std::string& title, const std::string& message,
                                            Color smallIconColor) {
  engine().Notifications().Schedule({delay, title, message, smallIconColor, "bell", true});
}
