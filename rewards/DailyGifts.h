// The eight-day daily gift calendar. Its preference keys are fixed here.
#pragma once

#include "platform/Behaviour.h"

class DailyGifts : public Behaviour {
 public:
  ~DailyGifts() override {
    if (_Instance == this) _Instance = nullptr;
  }
  static constexpr const char* DailyGiftCollect_Key = "DailyGiftCollect_Time_Key";
  static constexpr const char* DailyGift_Day_Key = "DailyGift_Day_Key";
  static inline DailyGifts* _Instance = nullptr;
  void Awake() override { _Instance = this; }
};
