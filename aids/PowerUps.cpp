// Coins added with their count-up; the power-up stocks loaded, shown, bought and used.
#include "aids/PowerUps.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "board/behaviours/TileScript.h"
#include "game/GameController.h"
#include "menus/MenuController.h"
#include "menus/PanelSlides.h"
#include "menus/SoundsManager.h"
#include "platform/DebugLog.h"
#include "persistence/StoredRanges.h"
#include "platform/Engine.h"
#include "platform/Tween.h"

void PowerUps::Start() {
  auto& prefs = engine().Prefs();
  stoneBreakers = prefs.GetInt("stoneBreakers", 4);
  for (SceneObject* t : {stoneBreakerTxt, stoneBreakerTxt2, stoneBreakerTxt3}) SetText(t, std::to_string(stoneBreakers));
  portals = prefs.GetInt("portals", 4);
  for (SceneObject* t : {portalTxt, portalTxt2, portalTxt3}) SetText(t, std::to_string(portals));
  if (HammerAnim) HammerAnim->SetActive(false);
  if (PortalAnim) PortalAnim->SetActive(false);
}

void PowerUps::AddCoins(int num) {
  GameController* gc = GameController::self;
  if (!gc) return;
  const int before = gc->Coins;
  // The totals of the level list and the level-complete card count up to the new balance.
  gc->AddCoins(num, GameController::CoinTexts::BadgesOnly);
  // The balance is held within 0 to StoredRanges::kMaxAmount, so what was added can be less
  // than asked; the count-up runs over what was added. Both balances lie in that range, so the
  // difference cannot overflow.
  const int added = gc->Coins - before;
  if (added != num)
    DebugLog::Warn("Coins: adding " + std::to_string(num) + " to " + std::to_string(before) + " would leave the balance outside 0 to " +
                   std::to_string(StoredRanges::kMaxAmount) + "; it is now " + std::to_string(gc->Coins));
  StartRoutine(AddCoinsAnim(added));
  if (SoundsManager::self) SoundsManager::self->PlayCoinsSound();
}

Routine PowerUps::AddCoinsAnim(int num) {
  GameController* gc = GameController::self;
  if (!gc) co_return;
  // In 64 bits: the routine may be given any amount, and the balance before it is never below 0.
  int shown = static_cast<int>(std::max<int64_t>(0, static_cast<int64_t>(gc->Coins) - num));
  if (num <= 0) {
    for (SceneObject* t : gc->txtCoins_M2) SetText(t, std::to_string(gc->Coins));
    co_return;
  }
  do {
    co_await WaitSeconds{0.001f};
    if (!GameController::self) co_return;
    shown += 1;
    for (SceneObject* t : gc->txtCoins_M2) SetText(t, std::to_string(shown));
  } while (shown < gc->Coins);
}

void PowerUps::FirstLoad() {
  stoneBreakers = 4;
  engine().Prefs().SetInt("stoneBreakers", 4);
  SetText(stoneBreakerTxt, "4");
}

void PowerUps::ShopPanelOpen() {
  DebugLog::Log("ShopPanelOpen");
  if (SceneObject* sheet = PanelSlides::ShowPanel(ShopPanel))
    StartRoutine(PanelSlides::BounceOpen(sheet, ShopgpanelTweeningRef, Settingtweenpeed));
}

void PowerUps::ShopPanelClose() { PanelSlides::CloseStraight(ShopPanel, ShopgpanelTweeningRef, Settingtweenpeed); }

namespace {
// Stocks stay within what the store keeps (0 to StoredRanges::kMaxAmount), whatever is added.
int Stock(int now, int delta) { return StoredRanges::AddAmount(now, delta); }
}  // namespace

bool PowerUps::Buy(int cost, void (PowerUps::*addOne)(int), SceneObject* anim, SceneObject* shaken) {
  HammerAndPortalAnimFalse();
  GameController* gc = GameController::self;
  // The stored balance is the one judged; it always equals the controller's.
  if (!gc || engine().Prefs().GetInt("myCoins", 0) < cost) return false;
  (this->*addOne)(1);
  if (anim) anim->SetActive(true);
  gc->AddCoins(-cost);
  if (shaken) {
    Tweens::Complete(shaken);
    Tweens::ShakeScale(shaken, 1.0f, 1.0f, 10, 90, true);
  }
  Invoke("HammerAndPortalAnimFalse", [this] { HammerAndPortalAnimFalse(); }, 1.0f);
  return true;
}

void PowerUps::BuyHammer() { Buy(hammerCost, &PowerUps::AddStoneBreakers, HammerAnim, stoneBreakerTxt2); }

void PowerUps::BuyPortal() { Buy(portalCost, &PowerUps::AddPortals, PortalAnim, portalTxt2); }

void PowerUps::ShowStoneBreakers() {
  for (SceneObject* t : {stoneBreakerTxt, stoneBreakerTxt3, stoneBreakerTxt2}) SetText(t, std::to_string(stoneBreakers));
}

void PowerUps::ShowPortals() {
  for (SceneObject* t : {portalTxt, portalTxt3, portalTxt2}) SetText(t, std::to_string(portals));
}

void PowerUps::AddStoneBreakers(int num) {
  stoneBreakers = Stock(stoneBreakers, num);
  engine().Prefs().SetInt("stoneBreakers", stoneBreakers);
  ShowStoneBreakers();
}

void PowerUps::UseStoneBreaker() {
  // The stone's break has told the board's listeners (a broken stone opens a cell).
  AddStoneBreakers(-1);
}

void PowerUps::AddPortals(int num) {
  portals = Stock(portals, num);
  engine().Prefs().SetInt("portals", portals);
  ShowPortals();
}

void PowerUps::UsePortal() {
  AddPortals(-1);
  // A jump through the portal is no slide: the par no longer measures the play.
  if (GameController::self) GameController::self->boardEvents.Raise(BoardEvents::Kind::Changed);
}

void PowerUps::FollowPointer(SceneObject* icon) {
  if (!icon) return;
  icon->localPosition = engine().ScreenToCanvas(engine().PointerPosition());
}

SceneObject* PowerUps::HitUnderPointer() { return engine().RaycastPoint(engine().ScreenToWorld(engine().PointerPosition())); }

void PowerUps::PlayEffect(SceneObject* effect, Vec3 at) {
  if (!effect) return;
  effect->SetPosition(at);
  // Shown afresh, so that a second break within the second plays its burst again.
  effect->SetActive(false);
  effect->SetActive(true);
  Invoke("OffAllParticles", [this] { OffAllParticles(); }, 1.0f);
}

// With an empty stock the gesture opens the shop sheet and shows no icon: there is nothing to carry.
void PowerUps::HammerBeginDrag() {
  if (stoneBreakers <= 0) {
    if (MenuController::self) MenuController::self->OpenShopPanelFinal();
    return;
  }
  if (hammerIcon) {
    Tweens::Complete(hammerIcon);  // a missed drop's way back ends before the next carry
    FollowPointer(hammerIcon);
    hammerIcon->SetActive(true);
  }
}

void PowerUps::HammerDrag() {
  if (stoneBreakers <= 0) return;
  FollowPointer(hammerIcon);
}

void PowerUps::HammerEndDrag() {
  if (stoneBreakers <= 0) return;
  SceneObject* hit = HitUnderPointer();
  TileScript* ts = hit && hit->tag == "stone" ? hit->GetBehaviour<TileScript>() : nullptr;
  if (!ts) {
    Missed(hammerIcon, hammerWidget, "The hammer breaks stones only");
    return;
  }
  if (hammerIcon) hammerIcon->SetActive(false);
  ts->BreakStone();
  UseStoneBreaker();
  PlayEffect(hammerParticle, hit->Position());
}

void PowerUps::PortalBeginDrag() {
  if (portals <= 0) {
    if (MenuController::self) MenuController::self->OpenShopPanelFinal();
    return;
  }
  if (portalIcon) {
    Tweens::Complete(portalIcon);
    FollowPointer(portalIcon);
    portalIcon->SetActive(true);
  }
}

void PowerUps::PortalDrag() {
  if (portals <= 0) {
    if (MenuController::self) MenuController::self->OpenShopPanelFinal();
    return;
  }
  FollowPointer(portalIcon);
}

void PowerUps::PortalEndDrag() {
  if (portals <= 0) return;
  SceneObject* hit = HitUnderPointer();
  if (!hit || hit->tag != "tile") {
    Missed(portalIcon, portalWidget, hit && hit->tag == "stone" ? "A stone cannot go through the portal" : "Drop the portal on a tile");
    return;
  }
  if (portalIcon) portalIcon->SetActive(false);
  TileScript* ts = hit->GetBehaviour<TileScript>();
  // A tile already on its way through a portal takes no second one until it is out: two
  // restarts of one animation would spend two portals on one jump.
  if (!ts || ts->IsPorting()) return;
  // A board that is over (solved, or out of time or moves) is not changed any more.
  if (GameController* gc = GameController::self; gc && gc->LevelEnded()) return;
  ts->StartPorting();
  const Vec3 p = hit->Position();
  for (SceneObject* c : engine().OverlapCircleAll({p.x, p.y, 0}, 1.0f)) {
    if (c == hit || c->tag != "tile") continue;
    TileScript* other = c->GetBehaviour<TileScript>();
    if (!other) continue;
    other->targetOffset = (p - c->Position()) * 0.5f;
    other->isMoving = true;
    PlayEffect(PortalPArticle, p);
  }
  UsePortal();
}

void PowerUps::Missed(SceneObject* icon, SceneObject* widget, const std::string& why) {
  SayLine(why);
  if (!icon) return;
  if (!widget || !icon->ActiveSelf()) {
    icon->SetActive(false);
    return;
  }
  Tweens::Complete(icon);
  ObjRef carried(icon);
  Tweens::ShakeScale(icon, 0.3f, 0.3f, 10, 90, true);
  Tweens::Move(icon, widget->Position(), 0.3f).OnComplete([carried] {
    if (SceneObject* i = carried.Get()) i->SetActive(false);
  });
}

void PowerUps::SayLine(const std::string& line) {
  if (!missLine) return;
  if (SceneObject* label = missLine->ChildCount() > 0 ? missLine->Child(0) : nullptr; label && label->text)
    label->text->text = line;
  missLine->SetActive(true);
  // A second miss within the time keeps the line up for its own full time.
  CancelInvoke("HideMissLine");
  Invoke("HideMissLine", [this] {
    if (missLine) missLine->SetActive(false);
  }, kMissLineSeconds);
}

void PowerUps::OfferFreeCoins() {
  SayLine("Not enough coins");
  if (GameController::self) GameController::self->BtnWatchAnAd();
}

void PowerUps::HammerAndPortalAnimFalse() {
  if (HammerAnim) HammerAnim->SetActive(false);
  if (PortalAnim) PortalAnim->SetActive(false);
}

void PowerUps::OffAllParticles() {
  if (hammerParticle) hammerParticle->SetActive(false);
  if (PortalPArticle) PortalPArticle->SetActive(false);
}
