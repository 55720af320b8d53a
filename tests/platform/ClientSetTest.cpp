// The engine's registry of outside clients: each found by the interface it was registered
// under, one per interface, and the later ones gone before the earlier ones they lean on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/AdvertClient.h"
#include "platform/ClientSet.h"

namespace {

std::vector<std::string> gone;

// Something the clients sit on, as the house network under its networks' clients.
struct Network : AdvertClient {
  bool alive = true;
  ~Network() override {
    alive = false;
    gone.push_back("network");
  }
};
struct ReelClient : AdvertClient {
  virtual std::string Name() const = 0;
};
struct SpinClient : AdvertClient {};

struct NetworkReel final : ReelClient {
  NetworkReel(Network& n, std::string name) : net(n), name(std::move(name)) {}
  ~NetworkReel() override { gone.push_back(name + (net.alive ? " over a live network" : " over a dead network")); }
  std::string Name() const override { return name; }
  Network& net;
  std::string name;
};

TEST(ClientSet, FindsEachClientByTheInterfaceItServes) {
  gone.clear();
  {
    ClientSet<AdvertClient> set;
    EXPECT_EQ(set.Find<ReelClient>(), nullptr) << "nothing registered yet";
    Network& net = set.Add<Network>(std::make_unique<Network>());
    set.Add<ReelClient>(std::make_unique<NetworkReel>(net, "first"));
    ASSERT_NE(set.Find<ReelClient>(), nullptr);
    EXPECT_EQ(set.Find<ReelClient>()->Name(), "first");
    EXPECT_EQ(set.Find<Network>(), &net);
    EXPECT_EQ(set.Find<SpinClient>(), nullptr) << "an interface nobody serves";
    // A second client for the same interface takes the first one's place, which goes at once.
    set.Add<ReelClient>(std::make_unique<NetworkReel>(net, "second"));
    EXPECT_EQ(set.Find<ReelClient>()->Name(), "second");
    EXPECT_EQ(gone, std::vector<std::string>{"first over a live network"});
  }
  EXPECT_EQ(gone, (std::vector<std::string>{"first over a live network", "second over a live network", "network"}))
      << "the clients go before the network they were registered after";
}

}  // namespace
