// The timed gift. Its preference keys are shared with the game controller.
#pragma once

#include "platform/Behaviour.h"

class GiftsController : public Behaviour {
 public:
  ~GiftsController() override {
    if (_instance == this) _instance = nullptr;
  }
  static constexpr const char* HammerActiveKey = "HammerActiveKey";
  static constexpr const char* PortalActiveKey = "PortalActiveKey";
  static inline GiftsController* _instance = nullptr;
  void Awake() override { _instance = this; }
};
