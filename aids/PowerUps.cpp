// Coins added with their count-up; the power-up stocks loaded and shown.
#include "aids/PowerUps.h"

#include "game/GameController.h"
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
  gc->Coins += num;
  engine().Prefs().SetInt("myCoins", gc->Coins);
  StartRoutine(AddCoinsAnim(num));
  std::string c = std::to_string(gc->Coins);
  SetText(gc->txtCoins, c);
  SetText(gc->txtCoins_M, c);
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
  if (!ShopPanel) return;
  ShopPanel->SetActive(true);
  if (ShopPanel->Child(0)) ShopPanel->Child(0)->SetActive(true);
  SceneObject* sheet = ShopPanel->Child(1);
  if (!sheet) return;
  Tweens::Scale(sheet, {1, 1, 1}, 0.2f);
  auto ref = [&](size_t i) { return i < ShopgpanelTweeningRef.size() && ShopgpanelTweeningRef[i] ? ShopgpanelTweeningRef[i]->localPosition.y : 0.0f; };
  float r0 = ref(0), r1 = ref(1), r2 = ref(2), speed = Settingtweenpeed;
  StartRoutine([](SceneObject* s, float a, float b, float c, float sp) -> Routine {
    Tweens::LocalMoveY(s, a, 0.1f);
    co_await WaitSeconds{0.1f};
    Tweens::LocalMoveY(s, c, sp);
    co_await WaitSeconds{sp};
    Tweens::LocalMoveY(s, b, sp);
  }(sheet, r0, r1, r2, speed));
}

void PowerUps::ShopPanelClose() {
  if (!ShopPanel) return;
  if (ShopPanel->Child(0)) ShopPanel->Child(0)->SetActive(false);
  SceneObject* sheet = ShopPanel->Child(1);
  float r0 = !ShopgpanelTweeningRef.empty() && ShopgpanelTweeningRef[0] ? ShopgpanelTweeningRef[0]->localPosition.y : 0.0f;
  if (sheet) Tweens::LocalMoveY(sheet, r0, Settingtweenpeed);
}
