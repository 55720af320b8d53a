// Facebook app events: a round start, a round end with the score to sum, a level number.
#include "services/MyFacebookAnalytics.h"

#include "game/StaticStrings.h"
#include "platform/Engine.h"
#include "platform/FacebookClient.h"

MyFacebookAnalytics::~MyFacebookAnalytics() {
  if (_myFacebookAnalytics == this) _myFacebookAnalytics = nullptr;
}

void MyFacebookAnalytics::Awake() { _myFacebookAnalytics = this; }

namespace {
// Null when no Facebook client was registered: the reports then go nowhere.
FacebookClient* Client(Engine& e) { return e.AnalyticsClients().Find<FacebookClient>(); }
}  // namespace

void MyFacebookAnalytics::StartGameRound() {
  if (FacebookClient* fb = Client(engine())) fb->LogAppEvent("Level Start");
}

void MyFacebookAnalytics::EndGameRound(int score) {
  if (FacebookClient* fb = Client(engine())) fb->LogAppEvent("Level End Score", static_cast<float>(score));
}

void MyFacebookAnalytics::Event_Level(int levelnum) {
  if (FacebookClient* fb = Client(engine()))
    fb->LogAppEvent(StaticStrings::Event_Level_Num, static_cast<float>(levelnum));
}
