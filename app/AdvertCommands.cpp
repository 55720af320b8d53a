// The house network as the runner's `ads` and `advert` lines set and end it.
#include "app/AdvertCommands.h"

#include "platform/Engine.h"
#include "platform/HouseAdNetwork.h"
#include "services/Ads_Controller.h"

namespace {
// "Applovin, CB, Plaza or Admob".
std::string NetworkNames() {
  std::string names;
  auto all = AllNetworkLists();
  for (size_t i = 0; i < all.size(); ++i) {
    // The separator goes in front of every name but the first. With four names, i = 1 and i = 2
    // get a comma and i = 3, the last, gets " or ".
    if (i > 0) names += i + 1 == all.size() ? " or " : ", ";
    names += NetworkListName(all[i]);
  }
  return names;
}

// Fills `error` only when it returns null, so a caller can simply return false.
HouseAdNetwork* House(Engine& engine, std::string& error) {
  HouseAdNetwork* house = engine.Adverts().Find<HouseAdNetwork>();
  if (!house) error = "this run has no house ad network";
  return house;
}
}  // namespace

namespace AdvertCommands {
bool SetFill(Engine& engine, const std::string& network, const std::string& fill, std::string& error) {
  // The network is checked first, then the fill word, then the house network. The error names the
  // first of these to fail, and no fill is set until all three pass.
  if (!NetworkListFromName(network)) {
    error = "ads needs a network (" + NetworkNames() + "), got '" + network + "'";
    return false;
  }
  using Fill = HouseAdNetwork::Fill;
  Fill f;
  if (fill == "ready") f = Fill::Ready;
  else if (fill == "empty") f = Fill::Empty;
  else if (fill == "fail") f = Fill::Fail;
  else {
    error = "ads takes ready, empty or fail, got '" + fill + "'";
    return false;
  }
  HouseAdNetwork* house = House(engine, error);
  if (!house) return false;
  house->SetFill(network, f);
  return true;
}

bool EndCard(Engine& engine, const std::string& how, std::string& error) {
  using End = HouseAdNetwork::End;
  HouseAdNetwork* house = House(engine, error);
  if (!house) return false;
  const HouseAdNetwork::Card* card = house->CurrentCard();
  // A card can exist before it is shown, and such a card is not ended. This check precedes the
  // reading of `how`, so a misspelt word with no card up gets this error.
  if (!card || !card->shown) {
    error = "no advert card on screen";
    return false;
  }
  if (how == "finish") {
    house->EndCard(End::Finished);
  } else if (how == "skip") {
    house->EndCard(End::Skipped);
  } else if (how == "close") {
    // As the card's close button: a tip card only once it may be closed.
    if (!house->CanClose()) {
      error = "the card cannot be closed yet";
      return false;
    }
    house->EndCard(End::Closed);
  } else {
    error = "advert takes finish, skip or close, got '" + how + "'";
    return false;
  }
  return true;
}
}  // namespace AdvertCommands
