// The Facebook app events matching each GameAnalytics report.
#pragma once

#include "platform/Behaviour.h"

class MyFacebookAnalytics : public Behaviour {
 public:
  ~MyFacebookAnalytics() override;
  static inline MyFacebookAnalytics* _myFacebookAnalytics = nullptr;
  void Awake() override;
  void StartGameRound();
  void EndGameRound(int score);
  void Event_Level(int levelnum);
};
