// Reports level starts, shuffles and losses to GameAnalytics, then the same to Facebook.
#pragma once

#include "platform/Behaviour.h"

class MyGameAnalytics : public Behaviour {
 public:
  ~MyGameAnalytics() override;
  static inline MyGameAnalytics* _instance = nullptr;
  void Awake() override;
  void Start() override;
  // A level start by number.
  void Event_Level(int levelNum);
  // A game round begins: the shuffle of a level's board starts.
  void StartGameRound();
  // A game round lost, scored with the stored coin balance.
  void EndGameRound(int score);
};
