// The daily gift calendar: the start-up decision, the shaking due day and the collection.
#include "rewards/DailyGifts.h"

#include "aids/PowerUps.h"
#include "menus/MessageLOG.h"
#include "menus/PanelSlides.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Tween.h"
#include "rewards/GiftClock.h"

namespace {
// Scene references may be null, so callers can pass a missing child without checking it first.
void Show(SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}
void SetSprite(SceneObject* o, const std::string& sprite) {
  if (o && o->sprite) o->sprite->sprite = sprite;
}
}  // namespace

DailyGifts::~DailyGifts() {
  // Clears the pointer only if it is still ours, so destroying an old calendar does not unhook a
  // newer one.
  if (_Instance == this) _Instance = nullptr;
}

void DailyGifts::Awake() { _Instance = this; }

SceneObject* DailyGifts::DayButton(int index) const { return DailyGiftsBtns ? DailyGiftsBtns->Child(index) : nullptr; }

SceneObject* DailyGifts::StateImage(int index) const {
  SceneObject* b = DayButton(index);
  return b ? b->Child(2) : nullptr;
}

void DailyGifts::Start() {
  _Instance = this;
  auto& prefs = engine().Prefs();
  int32_t now = engine().Clock().SecondsSince2017();
  // A clock set back leaves more than a day to wait, and the calendar stays closed until the
  // clock passes the stored time again. The stored time is not moved to such a clock: put right,
  // it would make the next day due early.
  remainingTime = GiftClock::Remaining(prefs.GetInt(DailyGiftCollect_Key, 0), now, DEFAULT_GIFT_TIME);
  // Nothing to collect this run unless a day is offered below.
  GiftIsReady = false;
  switch (GiftClock::CalendarAt(remainingTime)) {
    case GiftClock::CalendarStart::Reset:
      ResetDailyGifts();
      day = prefs.GetInt(DailyGift_Day_Key, 1);
      ActivateDailyGift();
      MessageLOG::Log("ResetDailyGifts");
      break;
    case GiftClock::CalendarStart::Offer:
      day = prefs.GetInt(DailyGift_Day_Key, 1);
      if (day > 8) {
        ResetDailyGifts();
        day = prefs.GetInt(DailyGift_Day_Key, 1);
      }
      ActivateDailyGift();
      break;
    case GiftClock::CalendarStart::Wait:
      break;
  }
}

// Resets the pictures and the stored day but not the member `day`, so callers read the preference
// again afterwards. The collection time is left alone.
void DailyGifts::ResetDailyGifts() {
  int n = DailyGiftsBtns ? DailyGiftsBtns->ChildCount() : 0;
  for (int i = 0; i < n; ++i) SetSprite(StateImage(i), GiftSprite);
  engine().Prefs().SetInt(DailyGift_Day_Key, 1);
}

void DailyGifts::ActivateDailyGift() {
  DebugLog::Log("Collect Your Daily Gift ");
  Show(DailyGiftObject, true);
  // Earlier days have indices 0 to day - 2: on day 3 the first two get a tick, on day 1 none does.
  for (int i = 0; i <= day - 2; ++i) SetSprite(StateImage(i), TickSprite);
  // Must be set before the routine starts, because Shake loops only while it is true.
  GiftIsReady = true;
  StartRoutine(Shake(StateImage(day - 1)));
}

// Repeats until GetYourGiftBtn clears GiftIsReady. The flag is tested once per round, so a swing
// already under way still returns to 0 degrees.
Routine DailyGifts::Shake(SceneObject* image) {
  while (GiftIsReady) {
    co_await WaitSeconds{1.0f};
    // A closed calendar keeps its gift due but does not shake out of sight: the menu under it
    // would redraw for nothing.
    if (!DailyGiftObject || !DailyGiftObject->ActiveInHierarchy()) continue;
    // Each wait equals the tween before it, so the next turn starts from the angle just reached.
    // The last turn is covered by the one second wait of the next round.
    Tweens::Rotate(image, -10, 0.2f);
    co_await WaitSeconds{0.2f};
    Tweens::Rotate(image, 10, 0.2f);
    co_await WaitSeconds{0.2f};
    Tweens::Rotate(image, 0, 0.2f);
  }
}

void DailyGifts::GetYourGiftBtn(int i) {
  // `day` is 0 on a run with no gift due.
  if (i < 1 || i > 8 || i != day || !GiftIsReady) return;
  GiftIsReady = false;
  StartRoutine(Collect());
}

Routine DailyGifts::Collect() {
  auto& prefs = engine().Prefs();
  SceneObject* button = DayButton(day - 1);
  SceneObject* opened = button ? button->Child(1) : nullptr;
  SceneObject* state = button ? button->Child(2) : nullptr;
  SceneObject* effect = button ? button->Child(3) : nullptr;
  Show(Confetti, true);
  Show(state, false);
  Show(effect, true);
  Show(SmokeParticle, true);
  co_await WaitSeconds{0.5f};
  Show(effect, false);
  Show(SmokeParticle, false);
  Show(opened, true);
  co_await WaitSeconds{1.0f};
  {
    // The collection time, the next day and the gift are stored together when the gift is paid:
    // a run ended during the opening keeps the day due, one ended after it has it paid.
    PreferenceBatch batch(prefs);
    prefs.SetInt(DailyGiftCollect_Key, engine().Clock().SecondsSince2017());
    prefs.SetInt(DailyGift_Day_Key, day + 1);
    GiftClock::Gift gift = GiftClock::CalendarGift(day, prefs.GetInt("unlockedLevel", 0));
    if (_powerUps) {
      if (gift.coins) _powerUps->AddCoins(gift.coins);
      if (gift.portals) _powerUps->AddPortals(gift.portals);
      if (gift.hammers) _powerUps->AddStoneBreakers(gift.hammers);
    }
  }
  co_await WaitSeconds{2.0f};
  Show(opened, false);
  SetSprite(state, TickSprite);
  Show(state, true);
}

void DailyGifts::CloseDailyGiftPanel() { StartRoutine(Close()); }

// The 0.15 s wait outlasts the 0.1 s slide, so the popup is out of its place before the calendar
// is hidden. The confetti is switched off two seconds later.
Routine DailyGifts::Close() {
  Tweens::LocalMoveY(giftPanelPopup, PanelSlides::RefY(giftpanelTweeningRef, 0), 0.1f);
  co_await WaitSeconds{0.15f};
  Show(DailyGiftObject, false);
  co_await WaitSeconds{2.0f};
  Show(Confetti, false);
}
