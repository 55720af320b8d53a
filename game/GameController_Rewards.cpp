// The game controller's rewards: the daily reward dialog and coins for a rewarded video.
#include <string>

#include "aids/PowerUps.h"
#include "game/GameController.h"
#include "menus/MenuController.h"
#include "menus/MessageLOG.h"
#include "menus/PanelSlides.h"
#include "menus/SoundsManager.h"
#include "persistence/StoredRanges.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Tween.h"
#include "rewards/GiftClock.h"
#include "services/Ads_Controller.h"

namespace {
// Accepts null, so callers can pass scene objects and children that may be absent.
void Show(SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}
SceneObject* Last(SceneObject* o) { return o && o->ChildCount() > 0 ? o->Child(o->ChildCount() - 1) : nullptr; }
}  // namespace

// Refuses a day already taken, otherwise draws one reward, fills the dialog, pays by kind and
// stores the date.
void GameController::DailyRewardHandler() {
  auto& prefs = engine().Prefs();
  DateTime today = engine().Clock().LocalNow();
  // Once a day, whatever calls it: the button is hidden after a tap, but not every caller is a tap.
  if (!GiftClock::DailyRewardOffered(today, prefs.GetInt("rewardDay", 0), prefs.GetInt("rewardYear", 0))) {
    Show(btnDailyReward, false);
    return;
  }
  // The reward and the day it was taken are stored together.
  PreferenceBatch batch(prefs);
  Show(dailyRewardDialog, true);
  Show(btnDailyReward, false);
  GiftClock::DailyReward reward = GiftClock::DrawDailyReward(engine().Random());
  DebugLog::Log("DailyRewardHandler: " + std::to_string(reward.roll));
  // Children are found by position: child 2 of the dialog holds the pictures as its child 0 and
  // the message as its child 1. Reordering them in the scene breaks this.
  SceneObject* area = dailyRewardDialog ? dailyRewardDialog->Child(2) : nullptr;
  SceneObject* pictures = area ? area->Child(0) : nullptr;
  SetText(area ? area->Child(1) : nullptr, GiftClock::DailyRewardMessage(reward));
  // The kind's number is also its picture's index, so one picture is shown and the others hidden.
  // A new kind needs a picture at the matching place and a higher loop bound.
  for (int i = 0; i < 3; ++i) Show(pictures ? pictures->Child(i) : nullptr, i == static_cast<int>(reward.kind));
  switch (reward.kind) {
    case GiftClock::DailyReward::Kind::Coins:
      AddCoins(reward.amount);
      if (coinsAnimation) {
        coinsAnimation->SetActive(true);
        SetText(Last(coinsAnimation), "+ " + std::to_string(reward.amount) + " Coins");
      }
      break;
    case GiftClock::DailyReward::Kind::StoneBreakers:
      if (SoundsManager::self) SoundsManager::self->PlayButtonSound();
      if (powerUps) powerUps->AddStoneBreakers(reward.amount);
      break;
    case GiftClock::DailyReward::Kind::Portals:
      if (SoundsManager::self) SoundsManager::self->PlayButtonSound();
      if (powerUps) powerUps->AddPortals(reward.amount);
      break;
  }
  // The day of the year comes round again, so the year is stored too: day 45 of one year must not
  // block day 45 of the next.
  prefs.SetInt("rewardDay", today.dayOfYear);
  prefs.SetInt("rewardYear", today.year);
}

void GameController::BtnWatchAnAd() {
  StartRoutine(WatchAnAdOpenSlide());
  Show(Overlay, true);
  if (SoundsManager::self) SoundsManager::self->MenuBtnsSounds();
}

// Moves the popup through reference heights 0, 1 and 2, waiting out each move before the next
// starts, so two tweens don't pull at it together.
Routine GameController::WatchAnAdOpenSlide() {
  SceneObject* popup = watchAnAdPopup;
  auto refs = watchAnAdPopup_Transforms;
  float speed = Settingtweenpeed;
  Show(popup, true);
  Tweens::LocalMoveY(popup, PanelSlides::RefY(refs, 0), 0.1f);
  co_await WaitSeconds{0.1f};
  Tweens::LocalMoveY(popup, PanelSlides::RefY(refs, 1), speed);
  co_await WaitSeconds{speed};
  Tweens::LocalMoveY(popup, PanelSlides::RefY(refs, 2), speed);
}

// The pending flag, held until WatchAnAdscoins runs four seconds later, makes further presses do
// nothing, so one confirmation can't queue two payments.
void GameController::WatchAdConfirm() {
  if (watchAdPaymentPending_) return;
  Ads_Controller* ads = Ads_Controller::instance;
  if (!ads || !ads->Has_Rewarded()) {
    MessageLOG::Log("Has_Rewarded Not Found");
    if (MenuController::self) MenuController::self->ShowMessage(kNoVideoText);
    return;
  }
  ads->Show_Rewarded(Ads_Controller::Rewarded::Coins);
  MessageLOG::Log("Has_Rewarded");
  watchAdPaymentPending_ = true;
  Invoke("WatchAnAdscoins", [this] { WatchAnAdscoins(); }, 4.0f);
  StartRoutine(WatchAnAdCloseSlide());
}

// Only slides the popup away; a payment already queued by WatchAdConfirm still arrives.
void GameController::CancelWatchAnAd() { StartRoutine(WatchAnAdCloseSlide()); }

// Runs the heights backwards, from 2 to 0. The overlay goes after 0.1 seconds and the popup is
// hidden after about 0.2.
Routine GameController::WatchAnAdCloseSlide() {
  SceneObject* popup = watchAnAdPopup;
  auto refs = watchAnAdPopup_Transforms;
  Tweens::LocalMoveY(popup, PanelSlides::RefY(refs, 2), Settingtweenpeed);
  co_await WaitSeconds{0.1f};
  Tweens::LocalMoveY(popup, PanelSlides::RefY(refs, 0), 0.1f);
  Show(Overlay, false);
  // Out of view once the slide has ended, so that the shown list and the back key see it gone.
  co_await WaitSeconds{0.1f};
  Show(popup, false);
}

// Clears the flag first, which lets the next video be confirmed. SetCoins takes a new total, not a
// difference, so the sum is worked out here.
void GameController::WatchAnAdscoins() {
  watchAdPaymentPending_ = false;
  auto& prefs = engine().Prefs();
  // Re-read first: coins stored elsewhere in the meantime are kept.
  SetCoins(StoredRanges::AddAmount(prefs.GetInt("myCoins", 0), 300));
  MessageLOG::Log("WatchAnAdscoins");
}
