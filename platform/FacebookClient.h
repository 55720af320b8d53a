// Facebook's app-event client: initialisation with its callbacks, activation and app events.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/AnalyticsClient.h"

// An abstract interface through which callers initialise Facebook and send app events without
// naming a concrete client.
class FacebookClient : public AnalyticsClient {
 public:
  virtual ~FacebookClient() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideUnity) = 0;
  virtual void ActivateApp() = 0;
  // Default arguments follow the static type of the call, so an override declaring different ones
  // would behave differently when called through this interface.
  virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                           const std::vector<std::pair<std::string, std::string>>& parameters = {}) = 0;
};
