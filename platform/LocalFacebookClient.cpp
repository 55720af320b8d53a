// Facebook app events written to the local log.
#include "platform/LocalFacebookClient.h"

// Counts as initialised as soon as Init is called, before the callback runs, and turns each app
// event into a record for the shared analytics sink.
void LocalFacebookClient::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
  initialized_ = true;
  if (onInitComplete) onInitComplete();
}

void LocalFacebookClient::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                      const std::vector<std::pair<std::string, std::string>>& parameters) {
  AnalyticsEvent e{"facebook", name, {}, ""};
  // The sum becomes both the event's value and its first parameter; without one the value stays
  // empty.
  if (valueToSum) {
    e.value = AnalyticsNumber(*valueToSum);
    e.params.emplace_back("valueToSum", e.value);
  }
  for (auto& p : parameters) e.params.push_back(p);
  sink_.Send(std::move(e));
}
