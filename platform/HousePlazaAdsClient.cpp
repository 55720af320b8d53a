// Plaza placements on the house network: a query that finds nothing starts the next load.
#include "platform/HousePlazaAdsClient.h"

using Kind = HouseAdNetwork::Kind;
using End = HouseAdNetwork::End;

Kind HousePlazaAdsClient::KindOf(const std::string& placement) {
  return placement == "rewardedVideo" ? Kind::Rewarded : Kind::Interstitial;
}

bool HousePlazaAdsClient::IsReady(const std::string& placement) {
  Kind k = KindOf(placement);
  if (net_.IsLoaded(network_, k)) return true;
  // The client readies its placements by itself.
  net_.Load(network_, k, nullptr);
  return net_.IsLoaded(network_, k);
}

void HousePlazaAdsClient::Show(const std::string& placement, std::function<void(ShowResult)> resultCallback) {
  Kind k = KindOf(placement);
  std::weak_ptr<int> alive = alive_;
  bool shown = net_.Show(network_, k, nullptr, [this, alive, k, resultCallback](End how) {
    if (alive.expired()) return;
    if (resultCallback) resultCallback(how == End::Finished ? ShowResult::Finished : ShowResult::Skipped);
    net_.Load(network_, k, nullptr);
  });
  if (!shown && resultCallback) resultCallback(ShowResult::Failed);
}
