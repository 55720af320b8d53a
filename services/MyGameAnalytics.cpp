// Each report goes to GameAnalytics first and to the Facebook reporter second, same value.
#include "services/MyGameAnalytics.h"

#include "game/StaticStrings.h"
#include "platform/Engine.h"
#include "platform/GameAnalyticsClient.h"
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

namespace {
// Null when no GameAnalytics client was registered: the reports then go to Facebook only.
GameAnalyticsClient* Client(Engine& e) { return e.AnalyticsClients().Find<GameAnalyticsClient>(); }
}  // namespace

void MyGameAnalytics::Start() {
  if (GameAnalyticsClient* ga = Client(engine())) ga->Initialize();
}

void MyGameAnalytics::Event_Level(int levelNum) {
  if (GameAnalyticsClient* ga = Client(engine()))
    ga->NewDesignEvent(StaticStrings::Event_Level_Num, static_cast<float>(levelNum));
  if (auto* fb = MyFacebookAnalytics::_myFacebookAnalytics) fb->Event_Level(levelNum);
}

void MyGameAnalytics::EndGameRound(int score) {
  if (GameAnalyticsClient* ga = Client(engine())) ga->NewProgressionEvent(Status::Complete, "game", score);
  if (auto* fb = MyFacebookAnalytics::_myFacebookAnalytics) fb->EndGameRound(score);
}

void MyGameAnalytics::StartGameRound() {
  if (GameAnalyticsClient* ga = Client(engine())) ga->NewProgressionEvent(Status::Start, "game");
  if (auto* fb = MyFacebookAnalytics::_myFacebookAnalytics) fb->StartGameRound();
}
