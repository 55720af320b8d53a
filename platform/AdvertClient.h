// What the engine knows of an ad network's client: that it is one. Each network's own interface
// derives from it, and the services register and find a client by that interface.
#pragma once

class AdvertClient {
 public:
  virtual ~AdvertClient() = default;
};
