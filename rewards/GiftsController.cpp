// The timed gift: countdown, readiness, the two gift panels and the collection.
#include "rewards/GiftsController.h"

#include "aids/PowerUps.h"
#include "game/GameController.h"
#include "menus/MessageLOG.h"
#include "menus/PanelSlides.h"
#include "menus/SoundsManager.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Tween.h"
#include "rewards/GiftClock.h"

namespace {
void Show(SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}
// The highlight of each gift of the second panel: child 2 of the coins icon, child 3 of the others.
SceneObject* Highlight(SceneObject* icon, int child) { return icon ? icon->Child(child) : nullptr; }
}  // namespace

GiftsController::~GiftsController() {
  // A newer controller that has already taken over _instance keeps it.
  if (_instance == this) _instance = nullptr;
}

void GiftsController::Awake() { _instance = this; }

int32_t GiftsController::ComputeRemaining(int32_t counting) {
  auto& prefs = engine().Prefs();
  int32_t now = engine().Clock().SecondsSince2017();
  if (!prefs.HasKey(kCollectionKey)) prefs.SetInt(kCollectionKey, static_cast<int32_t>(static_cast<uint32_t>(now) - DEFAULT_GIFT_TIME));
  int32_t left = GiftClock::Remaining(prefs.GetInt(kCollectionKey, 0), now, DEFAULT_GIFT_TIME);
  // Writing a clock that was set back over the stored time would let the gift fall due early
  // once the clock is put right again.
  return GiftClock::TimedGiftWait(left, DEFAULT_GIFT_TIME, counting);
}

void GiftsController::StoreCollection() {
  engine().Prefs().SetInt(kCollectionKey, engine().Clock().SecondsSince2017());
}

void GiftsController::Start() {
  _instance = this;
  remainingTime = ComputeRemaining(DEFAULT_GIFT_TIME);
  if (remainingTime <= 0) {
    ActivateGift();
    return;
  }
  SetText(timeText, ConvertToMS(remainingTime));
  Show(giftImage, false);
  StartTicker();
}

void GiftsController::StartTicker() {
  // Cancelling first keeps a single ticker running. Two would take two seconds off the countdown
  // every second.
  CancelInvoke("Ticker");
  InvokeRepeating("Ticker", [this] { Ticker(); }, 1.0f, 1.0f);
}

// Counts in memory only, without reading the clock, so time spent suspended is made up by
// ComputeRemaining.
void GiftsController::Ticker() {
  remainingTime -= 1;
  SetText(timeText, ConvertToMS(remainingTime));
  if (remainingTime <= 0) ActivateGift();
}

void GiftsController::ShowFeatureIcons() {
  auto& prefs = engine().Prefs();
  Show(hammerGameobject, prefs.GetInt(HammerActiveKey, 0) == 1);
  Show(portalGameobject, prefs.GetInt(PortalActiveKey, 0) == 1);
}

// Ends the countdown and opens the gate, isActivated, that both panels and CollectGift test. It
// stays open until CollectGift closes it.
void GiftsController::ActivateGift() {
  CancelInvoke("Ticker");
  Show(timeText, false);
  Show(giftImage, true);
  isActivated = true;
  no = engine().Random().Range(0, static_cast<int>(GiftNo.size()));
  // With an empty GiftNo a draw of 0 fails this test, so the list is not indexed.
  if (no < static_cast<int>(GiftNo.size())) Show(GiftNo[no], true);
  auto& prefs = engine().Prefs();
  // Drawn when the gift becomes ready, not when the panel opens; getGiftCall uses the stored
  // choice later.
  RandomGiftNo = GiftClock::ChooseRandomGift(prefs.GetInt(HammerActiveKey, 0), prefs.GetInt(PortalActiveKey, 0),
                                             static_cast<int>(GiftNo2.size()), engine().Random());
  ShowFeatureIcons();
}

// Puts minutes and seconds on two lines, padded to two digits. 65 gives "01" over "05". Hours are
// not split off, so 3661 gives "61" over "01".
std::string GiftsController::ConvertToMS(int seconds) {
  int minutes = seconds / 60;
  int rest = seconds % 60;
  std::string m = (seconds < 600 ? "0" : "") + std::to_string(minutes);
  std::string s = (rest <= 9 ? "0" : "") + std::to_string(rest);
  return m + "\n" + s;
}

void GiftsController::OpenGiftsPanel() {
  if (!isActivated || claimed_) return;
  Show(GiftsPanel, true);
  Show(GiftPanelCloseBtn, true);
  StartRoutine(PanelSlides::BounceOpen(giftPanelPopup, giftpanelTweeningRef, 0.1f));
}

void GiftsController::getGift(int gift) {
  // The panel stays on screen after a collection; a second tap must not pay again. Nor may a
  // gift the second panel has taken be paid here too.
  if (!isActivated || claimed_) return;
  PreferenceBatch batch(engine().Prefs());
  if (_PowerUps) {
    if (gift == 0)
      _PowerUps->AddCoins(200);
    else if (gift == 1)
      _PowerUps->AddStoneBreakers(1);
    else
      _PowerUps->AddPortals(1);
  }
  CollectGift();
  // Paid: the panel goes, and the main menu's gift button shows the countdown again.
  PanelClose();
}

void GiftsController::PanelClose() { StartRoutine(CloseSlide()); }

// Slides through the reference heights 1, 2 and 0, waiting out each 0.1 s tween so that two moves
// never pull on the popup at once. The references are copied so the whole slide uses one set.
Routine GiftsController::CloseSlide() {
  SceneObject* popup = giftPanelPopup;
  auto refs = giftpanelTweeningRef;
  Tweens::LocalMoveY(popup, PanelSlides::RefY(refs, 1), 0.1f);
  co_await WaitSeconds{0.1f};
  Tweens::LocalMoveY(popup, PanelSlides::RefY(refs, 2), 0.1f);
  co_await WaitSeconds{0.1f};
  Tweens::LocalMoveY(popup, PanelSlides::RefY(refs, 0), 0.1f);
  co_await WaitSeconds{0.1f};
  Show(GiftPanelCloseBtn, false);
  // What hides the panel itself is ours: it goes once its sheet is out of view.
  Show(GiftsPanel, false);
}

void GiftsController::OpenGiftsPanel2() {
  // The payment below is not cancelled when the panel is hidden early, so the gift is taken
  // from this press on: a second press would schedule a second payment.
  if (!isActivated || claimed_) return;
  claimed_ = true;
  Show(GiftPanel2, true);
  Invoke("getGiftCall", [this] { getGiftCall(); }, 2.0f);
  ShowFeatureIcons();
  if (SoundsManager::self) SoundsManager::self->GiftSoundOpen();
}

void GiftsController::getGiftCall() { getGift2(RandomGiftNo); }

void GiftsController::getGift2(int gift) {
  if (!isActivated || paid_) return;
  claimed_ = true;
  auto picture = [this](size_t i) {
    if (i < GiftNo2.size()) Show(GiftNo2[i], true);
  };
  int highlight = 0;
  {
    // The collection is stored with the payment, not 3 s later with the collection's look: a
    // run ended in between would otherwise keep the coins and the gift both.
    PreferenceBatch batch(engine().Prefs());
    if (gift == 0) {
      picture(2);
      numberOfCoinsAd = engine().Random().Range(50, 101);
      SetText(Highlight(CoinsIconGiftScreen, 2), std::to_string(numberOfCoinsAd) + "+");
      if (_PowerUps) _PowerUps->AddCoins(numberOfCoinsAd);
      highlight = 0;
    } else if (gift == 1) {
      picture(1);
      if (_PowerUps) _PowerUps->AddPortals(1);
      highlight = 1;
    } else {
      picture(0);
      if (_PowerUps) _PowerUps->AddStoneBreakers(1);
      highlight = 2;
    }
    StoreCollection();
  }
  paid_ = true;
  StartRoutine(HighlightAfter(highlight));
  Show(Confetti, true);
  Invoke("CollectGift", [this] { CollectGift(); }, 3.0f);
  Invoke("StopIconsAnim", [this] { StopIconsAnim(); }, 2.0f);
}

// Its one second wait must stay shorter than the two seconds before StopIconsAnim, or the
// highlight would be switched on after the cleanup and remain.
Routine GiftsController::HighlightAfter(int highlight) {
  co_await WaitSeconds{1.0f};
  if (highlight == 0)
    Show(Highlight(CoinsIconGiftScreen, 2), true);
  else if (highlight == 1)
    Show(Highlight(PortalIconGiftScreen, 3), true);
  else
    Show(Highlight(HammerIconGiftScreen, 3), true);
}

// Hides all three, so it need not know which gift was paid.
void GiftsController::StopIconsAnim() {
  Show(Highlight(CoinsIconGiftScreen, 2), false);
  Show(Highlight(PortalIconGiftScreen, 3), false);
  Show(Highlight(HammerIconGiftScreen, 3), false);
}

void GiftsController::CollectGift() {
  if (!isActivated) return;
  if (!paid_) StoreCollection();
  paid_ = claimed_ = false;
  Show(timeText, true);
  Show(giftImage, false);
  isActivated = false;
  remainingTime = DEFAULT_GIFT_TIME;
  SetText(timeText, ConvertToMS(DEFAULT_GIFT_TIME));
  StartTicker();
  for (SceneObject* p : GiftNo2) Show(p, false);
  Show(Confetti, false);
  // What hides the second panel is ours: it goes with the collection that ends its timeline.
  Show(GiftPanel2, false);
}

void GiftsController::UpdateTimeReference() {
  // A gift taken by the second panel runs its own timeline to the collection.
  if (claimed_) return;
  remainingTime = ComputeRemaining(DEFAULT_GIFT_TIME);
  if (remainingTime <= 0) {
    ActivateGift();
    return;
  }
  SetText(timeText, ConvertToMS(remainingTime));
  StartTicker();
}

void GiftsController::OnApplicationPause(bool paused) {
  MessageLOG::Log(std::string("OnApplicationPause :  ") + (paused ? "True" : "False"));
  // The ticker keeps running; its next tick shows the corrected countdown.
  if (!paused) remainingTime = ComputeRemaining(remainingTime);
}

// Only logs; the countdown is corrected in OnApplicationPause.
void GiftsController::OnApplicationFocus(bool focused) {
  MessageLOG::Log(std::string("OnApplicationFocus :  ") + (focused ? "True" : "False"));
}
