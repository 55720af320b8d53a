// Analytics reports of the game, sent to the platform's recording analytics client.
#include "services/MyGameAnalytics.h"

#include "game/GameController.h"
#include "game/StaticStrings.h"
#include "platform/Engine.h"

MyGameAnalytics::~MyGameAnalytics() {
  if (_instance == this) _instance = nullptr;
}

void MyGameAnalytics::Awake() { _instance = this; }

void MyGameAnalytics::Event_Level(int levelNum) {
  std::string value = FormatNumber(static_cast<float>(levelNum));
  engine().AnalyticsOut().Send({"gameanalytics", StaticStrings::Event_Level_Num, {{"value", value}}});
  engine().AnalyticsOut().Send({"facebook", StaticStrings::Event_Level_Num, {{"valueToSum", value}}});
}

void MyGameAnalytics::EndGameRound(int score) {
  std::string value = std::to_string(score);
  engine().AnalyticsOut().Send(
      {"gameanalytics", "progression", {{"status", "complete"}, {"progression", "game"}, {"score", value}}});
  engine().AnalyticsOut().Send({"facebook", "Level End Score", {{"valueToSum", FormatNumber(static_cast<float>(score))}}});
}

void MyGameAnalytics::StartGameRound() {
  engine().AnalyticsOut().Send({"gameanalytics", "progression", {{"status", "start"}, {"progression", "game"}}});
  engine().AnalyticsOut().Send({"facebook", "Level Start", {}});
}
