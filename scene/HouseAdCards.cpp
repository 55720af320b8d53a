// Draws the house network's card and drives the network every frame.
#include "scene/HouseAdCards.h"

#include <cmath>

#include "game/GameController.h"
#include "menus/MenuController.h"
#include "platform/Engine.h"
#include "platform/HouseAdNetwork.h"
#include "platform/SceneObject.h"

namespace {
const char* const kTips[] = {
    "Stuck? Hold the bulb to see the number under every tile.",
    "The hammer breaks a stone into a tile you can slide.",
    "The portal carries any tile straight into the empty cell.",
    "Come back every day: the daily gift grows for eight days.",
};
// Rewritten only when it changes: the card repaints every frame.
void Put(SceneObject* o, const std::string& t) {
  if (o && o->text && o->text->text != t) o->text->text = t;
}
}  // namespace

void HouseAdCards::Start() { ApplyTipCards(); }

void HouseAdCards::BtnToggleTipCards() {
  auto& prefs = engine().Prefs();
  // An absent key reads as 0, so the first press stores 1 (off) and the next stores 0 (on).
  prefs.SetInt(Key, prefs.GetInt(Key, 0) == 1 ? 0 : 1);
  ApplyTipCards();
}

void HouseAdCards::ApplyTipCards() {
  bool off = engine().Prefs().GetInt(Key, 0) == 1;
  if (HouseAdNetwork* house = engine().Adverts().Find<HouseAdNetwork>()) house->SetInterstitialsOff(off);
  if (labelOn) labelOn->SetActive(!off);
  if (labelOff) labelOff->SetActive(off);
}

void HouseAdCards::Update() {
  HouseAdNetwork* network = engine().Adverts().Find<HouseAdNetwork>();
  if (!network) return;
  HouseAdNetwork& house = *network;
  // A tip card never covers a level being played: it waits for the next screen. Nor does it
  // open under a finger or over a dialog: it would take the tap meant for a button there. A
  // video the player asked for shows at once (the network holds interstitials only).
  const bool inGame = MenuController::self && MenuController::self->selectedMenu == MenuState::IN_GAME;
  house.SetHeld(inGame || !engine().PlayerQuiet(HouseAdNetwork::kQuietSeconds) || DialogOpenBeneath());
  house.Advance();
  const HouseAdNetwork::Card* c = house.CurrentCard();
  bool shown = c && c->shown;
  if (card && card->ActiveSelf() != shown) card->SetActive(shown);
  if (!shown) {
    wasShown_ = false;
    return;
  }
  if (!wasShown_) {
    wasShown_ = true;
    tip_ = (tip_ + 1) % 4;
  }
  float t = house.CardSeconds();
  if (c->kind == HouseAdNetwork::Kind::Interstitial) {
    Put(title, "Tip");
    Put(body, kTips[tip_]);
    int left = static_cast<int>(std::ceil(HouseAdNetwork::kCloseAfterSeconds - t));
    Put(footer, left > 0 ? "You can close this in " + std::to_string(left) : "");
    if (closeButton && closeButton->button) closeButton->button->interactable = house.CanClose();
  } else {
    Put(title, "Reward video");
    int left = std::max(0, static_cast<int>(std::ceil(HouseAdNetwork::kRewardedSeconds - t)));
    Put(body, std::to_string(left));
    // The coins of the free-coins popup come on their own timer, watched or not; only the skip
    // dialog's video pays for a finished one.
    bool paysAnyway = GameController::self && GameController::self->WatchAdPaymentPending();
    Put(footer, paysAnyway ? "The coins come either way" : "Closing early gives no reward");
    if (closeButton && closeButton->button) closeButton->button->interactable = house.CanClose();
  }
}

bool HouseAdCards::DialogOpenBeneath() const {
  const DialogStack::Layer* top = engine().Dialogs().TopOpen();
  return top && top->panel.Get() != card;
}

void HouseAdCards::BtnCloseCard() {
  HouseAdNetwork* house = engine().Adverts().Find<HouseAdNetwork>();
  if (house && house->CanClose()) house->EndCard(HouseAdNetwork::End::Closed);
}
