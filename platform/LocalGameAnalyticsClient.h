// GameAnalytics on this machine: every event goes to the local analytics log, nowhere else.
#pragma once
#include "platform/Analytics.h"
#include "platform/GameAnalyticsClient.h"

class LocalGameAnalyticsClient final : public GameAnalyticsClient {
 public:
  explicit LocalGameAnalyticsClient(Analytics& sink) : sink_(sink) {}
  void Initialize() override { initialized_ = true; }
  void NewProgressionEvent(ProgressionStatus status, const std::string& progression, std::optional<int> score) override;
  void NewDesignEvent(const std::string& name, float value) override;
  bool Initialized() const { return initialized_; }

 private:
  Analytics& sink_;
  bool initialized_ = false;
};
