// The eight-day daily gift calendar: a gift due 24 hours after the last collection, offered at
// start-up; the streak restarts after 48 hours without a collection and after day 8.
//
// Stored: "DailyGiftCollect_Time_Key" (clock value of the last collection) and
// "DailyGift_Day_Key" (the day of the next gift, 1 to 9), stored in one batch with the day's
// gift when it is paid. The rest is scene-scoped.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class PowerUps;

class DailyGifts : public Behaviour {
 public:
  ~DailyGifts() override;

  static inline DailyGifts* _Instance = nullptr;
  int32_t remainingTime = 0;
  static inline int32_t DEFAULT_GIFT_TIME = 86400;
  static constexpr const char* DailyGiftCollect_Key = "DailyGiftCollect_Time_Key";
  static constexpr const char* DailyGift_Day_Key = "DailyGift_Day_Key";
  SceneObject* DailyGiftObject = nullptr;
  // Child k is day k+1; a day's child 1 is its opened gift, child 2 its state image, child 3 its
  // opening effect.
  SceneObject* DailyGiftsBtns = nullptr;
  std::string TickSprite = "tick";
  std::string GiftSprite = "giftBox";
  SceneObject* Confetti = nullptr;
  int day = 0;
  PowerUps* _powerUps = nullptr;
  bool GiftIsReady = true;
  SceneObject* SmokeParticle = nullptr;
  SceneObject* giftPanelPopup = nullptr;
  std::vector<SceneObject*> giftpanelTweeningRef;

  void Awake() override;
  void Start() override;

  void ResetDailyGifts();
  void ActivateDailyGift();
  void GetYourGiftBtn(int i);
  void CloseDailyGiftPanel();
  // Day index+1's button and its state image (gift, tick).
  SceneObject* DayButton(int index) const;
  SceneObject* StateImage(int index) const;

 private:
  Routine Shake(SceneObject* image);
  Routine Collect();
  Routine Close();
};
