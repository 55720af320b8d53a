// Facebook app events on this machine: initialised at once, every event to the local log.
#pragma once
#include "platform/Analytics.h"
#include "platform/FacebookClient.h"

class LocalFacebookClient final : public FacebookClient {
 public:
  explicit LocalFacebookClient(Analytics& sink) : sink_(sink) {}
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) override;
  void ActivateApp() override { ++activations_; }
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                   const std::vector<std::pair<std::string, std::string>>& parameters) override;
  int Activations() const { return activations_; }

 private:
  Analytics& sink_;
  bool initialized_ = false;
  int activations_ = 0;
};
