// Facebook app events: a round start, a round end with the score to sum, a level number.
#include "services/MyFacebookAnalytics.h"

#include "game/StaticStrings.h"
#include "platform/Engine.h"

MyFacebookAnalytics::~MyFacebookAnalytics() {
  if (_myFacebookAnalytics == this) _myFacebookAnalytics = nullptr;
}

void MyFacebookAnalytics::Awake() { _myFacebookAnalytics = this; }

void MyFacebookAnalytics::StartGameRound() { engine().Facebook().LogAppEvent("Level Start"); }

void MyFacebookAnalytics::EndGameRound(int score) {
  engine().Facebook().LogAppEvent("Level End Score", static_cast<float>(score));
}

void MyFacebookAnalytics::Event_Level(int levelnum) {
  engine().Facebook().LogAppEvent(StaticStrings::Event_Level_Num, static_cast<float>(levelnum));
}
