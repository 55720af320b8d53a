// The clients behind the four ad networks and the two analytics services on this machine: the
// house network's cards behind each network's client, the local analytics log behind both
// analytics clients. Registered with the engine before the main scene loads.
#pragma once
#include <memory>

class Engine;
class HouseAdNetwork;

class NetworkClients {
 public:
  // `house` serves every ad network, each under the name the mediation gives it.
  static void Register(Engine& engine, std::unique_ptr<HouseAdNetwork> house);
  // The same over a house network that fills nothing: a scene with its adverts and reports
  // wired and nothing to show.
  static void Register(Engine& engine);
};
