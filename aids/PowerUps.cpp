// Coins added with their count-up; the power-up stocks loaded and shown.
#include "aids/PowerUps.h"

#include "game/GameController.h"
#include "menus/PanelSlides.h"
#include "menus/SoundsManager.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"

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
  // The totals of the level list and the level-complete card count up to the new balance.
  gc->AddCoins(num, GameController::CoinTexts::BadgesOnly);
  StartRoutine(AddCoinsAnim(num));
  if (SoundsManager::self) SoundsManager::self->PlayCoinsSound();
}

Routine PowerUps::AddCoinsAnim(int num) {
  GameController* gc = GameController::self;
  if (!gc) co_return;
  int shown = gc->Coins - num;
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
