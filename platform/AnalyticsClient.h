// What the engine knows of an analytics service's client: that it is one. Each service's own
// interface derives from it, and the services register and find a client by that interface.
#pragma once

class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;
};
