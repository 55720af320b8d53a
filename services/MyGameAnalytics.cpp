// Each report goes to GameAnalytics first and to the Facebook reporter second, same value.
#include "services/MyGameAnalytics.h"

#include "game/StaticStrings.h"
#include "platform/Engine.h"
#include "services/MyFacebookAnalytics.h"

using Status = GameAnalyticsClient::ProgressionStatus;

// Sends level numbers, round starts and round scores to two analytics services. Awake publishes
// the object through _instance, and Start initialises the GameAnalytics client. The destructor
// clears the pointer only while it still points here, so a newer instance stays reachable. The
// Facebook half of a report is skipped when no such reporter exists.
MyGameAnalytics::~MyGameAnalytics() {
  if (_instance == this) _instance = nullptr;
}

void MyGameAnalytics::Awake() { _instance = this; }

void MyGameAnalytics::Start() { engine().GameAnalytics().Initialize(); }

void MyGameAnalytics::Event_Level(int levelNum) {
  engine().GameAnalytics().NewDesignEvent(StaticStrings::Event_Level_Num, static_cast<float>(levelNum));
  if (auto* fb = MyFacebookAnalytics::_myFacebookAnalytics) fb->Event_Level(levelNum);
}

void MyGameAnalytics::EndGameRound(int score) {
  engine().GameAnalytics().NewProgressionEvent(Status::Complete, "game", score);
  if (auto* fb = MyFacebookAnalytics::_myFacebookAnalytics) fb->EndGameRound(score);
}

void MyGameAnalytics::StartGameRound() {
  engine().GameAnalytics().NewProgressionEvent(Status::Start, "game");
  if (auto* fb = MyFacebookAnalytics::_myFacebookAnalytics) fb->StartGameRound();
}
