// The Plaza ad network's client: placements that are ready or not, shown with an optional
// result callback. It starts by itself with the application.
#pragma once
#include <functional>
#include <string>

#include "platform/AdClientTypes.h"
#include "platform/AdvertClient.h"

class PlazaAdsClient : public AdvertClient {
 public:
  virtual ~PlazaAdsClient() = default;
  // An empty placement names the default placement.
  virtual bool IsReady(const std::string& placement = "") = 0;
  virtual void Show(const std::string& placement = "", std::function<void(ShowResult)> resultCallback = nullptr) = 0;
};
