// Which client serves which interface: the only place that pairs the networks with the house
// network and the analytics services with the local log.
#include "services/NetworkClients.h"

#include "platform/Engine.h"
#include "platform/HouseAdNetwork.h"
#include "platform/HouseAdmobClient.h"
#include "platform/HouseAppLovinClient.h"
#include "platform/HouseChartboostClient.h"
#include "platform/HousePlazaAdsClient.h"
#include "platform/LocalFacebookClient.h"
#include "platform/LocalGameAnalyticsClient.h"
#include "services/Ads_Controller.h"

void NetworkClients::Register(Engine& engine, std::unique_ptr<HouseAdNetwork> house) {
  using N = Ads_Controller::NetworkList;
  house->BindClock([&engine] { return engine.UnscaledTicks(); });
  // Registered first, so that it goes after the clients over it.
  HouseAdNetwork& net = engine.Adverts().Add<HouseAdNetwork>(std::move(house));
  engine.Adverts().Add<AppLovinClient>(std::make_unique<HouseAppLovinClient>(net, NetworkListName(N::Applovin)));
  engine.Adverts().Add<ChartboostClient>(std::make_unique<HouseChartboostClient>(net, NetworkListName(N::CB)));
  engine.Adverts().Add<PlazaAdsClient>(std::make_unique<HousePlazaAdsClient>(net, NetworkListName(N::Plaza)));
  engine.Adverts().Add<AdmobClient>(std::make_unique<HouseAdmobClient>(net, NetworkListName(N::Admob)));
  engine.AnalyticsClients().Add<GameAnalyticsClient>(std::make_unique<LocalGameAnalyticsClient>(engine.AnalyticsOut()));
  engine.AnalyticsClients().Add<FacebookClient>(std::make_unique<LocalFacebookClient>(engine.AnalyticsOut()));
}

void NetworkClients::Register(Engine& engine) {
  Register(engine, std::make_unique<HouseAdNetwork>(0, HouseAdNetwork::Fill::Empty));
}
