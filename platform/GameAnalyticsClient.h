// The GameAnalytics client: progression and design events.
#pragma once
#include <optional>
#include <string>

#include "platform/AnalyticsClient.h"

// Sets the calls through which progression steps and named values are reported; a concrete client
// supplies the bodies.
class GameAnalyticsClient : public AnalyticsClient {
 public:
  enum class ProgressionStatus { Start, Complete, Fail };
  virtual ~GameAnalyticsClient() = default;
  virtual void Initialize() = 0;
  // A score left out arrives as nullopt, so a real score of 0 stays distinct.
  virtual void NewProgressionEvent(ProgressionStatus status, const std::string& progression,
                                   std::optional<int> score = std::nullopt) = 0;
  virtual void NewDesignEvent(const std::string& name, float value) = 0;
};
