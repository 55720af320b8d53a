// Local reminder notifications: each kind scheduled at most once until cancelled.
#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/Vec3.h"

// Holds one flag per reminder kind, set when that kind is scheduled and cleared by CancelAll and
// Awake. The flags live only in memory, which is why Awake also withdraws what an earlier run left
// scheduled.
class NotificationController : public Behaviour {
 public:
  ~NotificationController() override;
  static inline NotificationController* _instance = nullptr;
  bool isSixHourNotificationCalled = false;
  bool isGiftNotificationCalled = false;
  bool isDayNotificationCalled = false;

  void Awake() override;
  void OnDestroy() override;

  void CancelAll();
  void SendSixHourNotification();
  void SendGiftNotification(float time);
  void Send24HourNotification();
  void CreateNotifications(float giftTIme);
  void ScheduleSimple();
  void ScheduleNormal(float delay, const std::string& title, const std::string& message, Color smallIconColor);
};
