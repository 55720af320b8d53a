// AppLovin's requests answered by the house network, its callbacks as event texts.
#include "platform/HouseAppLovinClient.h"

using Kind = HouseAdNetwork::Kind;
using End = HouseAdNetwork::End;

// Passes load and card results to one deliver function as fixed event texts. Each request takes a
// guarded sender from Sender, hands it to the house network inside its callbacks, and the text
// goes out through Send. Because deliver_ is read when an event is sent, a listener set after a
// load began still hears its result; with none set, events are dropped.
void HouseAppLovinClient::SetUnityAdListener(const std::string& objectName,
                                             std::function<void(const std::string&)> deliver) {
  listener_ = objectName;
  deliver_ = std::move(deliver);
}

void HouseAppLovinClient::Send(const std::string& text) {
  if (deliver_) deliver_(text);
}

std::function<void(const std::string&)> HouseAppLovinClient::Sender() {
  // The lambda keeps a weak token beside `this`, which is used only while the token shows the
  // client still exists.
  std::weak_ptr<int> alive = alive_;
  return [this, alive](const std::string& text) {
    if (!alive.expired()) Send(text);
  };
}

void HouseAppLovinClient::PreloadInterstitial() {
  auto send = Sender();
  net_.Load(network_, Kind::Interstitial,
            [send](bool filled, const std::string&) { send(filled ? "LOADEDINTER" : "LOADINTERFAILED"); });
}

bool HouseAppLovinClient::HasPreloadedInterstitial() { return net_.IsLoaded(network_, Kind::Interstitial); }

void HouseAppLovinClient::ShowInterstitial() {
  auto send = Sender();
  net_.Show(
      network_, Kind::Interstitial, [send] { send("DISPLAYEDINTER"); }, [send](End) { send("HIDDENINTER"); });
}

void HouseAppLovinClient::LoadIncentInterstitial() {
  auto send = Sender();
  net_.Load(network_, Kind::Rewarded,
            [send](bool filled, const std::string&) { send(filled ? "LOADEDREWARDED" : "LOADREWARDEDFAILED"); });
}

bool HouseAppLovinClient::IsIncentReady() { return net_.IsLoaded(network_, Kind::Rewarded); }

void HouseAppLovinClient::ShowRewardedInterstitial() {
  auto send = Sender();
  net_.Show(
      network_, Kind::Rewarded, [send] { send("VIDEOBEGAN"); },
      [send](End how) {
        // A finished video sends stopped, reward, hidden in that order; a skipped one leaves out
        // the reward.
        send("VIDEOSTOPPED");
        if (how == End::Finished) send("REWARDAPPROVEDINFO");
        send("HIDDENREWARDED");
      });
}
