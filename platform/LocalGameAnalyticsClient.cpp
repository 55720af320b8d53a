// GameAnalytics events written to the local log.
#include "platform/LocalGameAnalyticsClient.h"

// Shapes progression and design events into records for the shared sink, with numbers written as
// text and stored both as the event's value and as a named parameter.
void LocalGameAnalyticsClient::NewProgressionEvent(ProgressionStatus status, const std::string& progression,
                                                   std::optional<int> score) {
  const char* s = status == ProgressionStatus::Start ? "start" : status == ProgressionStatus::Complete ? "complete" : "fail";
  AnalyticsEvent e{"gameanalytics", "progression", {{"status", s}, {"progression", progression}}, ""};
  // A score of 0 is still recorded; only an absent one leaves the value empty.
  if (score) {
    e.value = std::to_string(*score);
    e.params.emplace_back("score", e.value);
  }
  sink_.Send(std::move(e));
}

void LocalGameAnalyticsClient::NewDesignEvent(const std::string& name, float value) {
  std::string v = AnalyticsNumber(value);
  sink_.Send({"gameanalytics", name, {{"value", v}}, v});
}
