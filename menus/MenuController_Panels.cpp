// Sliding panels of the menus: settings, shop and the shop sheet.
#include "game/GameController.h"
#include "menus/MenuController.h"
#include "menus/SoundsManager.h"
#include "platform/Engine.h"

namespace {
float RefY(const std::vector<SceneObject*>& refs, size_t i) {
  return i < refs.size() && refs[i] ? refs[i]->localPosition.y : 0.0f;
}

// Open with a bounce: up to the hidden height, overshoot, settle at the resting height.
Routine BounceOpen(SceneObject* sheet, std::vector<SceneObject*> refs, float speed) {
  Tweens::LocalMoveY(sheet, RefY(refs, 0), 0.1f);
  co_await WaitSeconds{0.1f};
  Tweens::LocalMoveY(sheet, RefY(refs, 2), speed);
  co_await WaitSeconds{speed};
  Tweens::LocalMoveY(sheet, RefY(refs, 1), speed);
}

Routine SlideClose(SceneObject* sheet, std::vector<SceneObject*> refs, float speed) {
  Tweens::LocalMoveY(sheet, RefY(refs, 2), speed);
  co_await WaitSeconds{speed};
  Tweens::LocalMoveY(sheet, RefY(refs, 0), speed);
}
}  // namespace

void MenuController::SettingPanelOpen() {
  if (!SettingPanel) return;
  SettingPanel->SetActive(true);
  if (SettingPanel->Child(0)) SettingPanel->Child(0)->SetActive(true);
  SceneObject* sheet = SettingPanel->Child(1);
  if (sheet) {
    Tweens::Scale(sheet, {1, 1, 1}, 0.2f);
    StartRoutine(BounceOpen(sheet, settingpanelTweeningRef, Settingtweenpeed));
  }
  if (SoundsManager::self) SoundsManager::self->MenuBtnsSounds();
}

void MenuController::SettingPanelClose() {
  if (!SettingPanel) return;
  if (SettingPanel->Child(0)) SettingPanel->Child(0)->SetActive(false);
  if (SceneObject* sheet = SettingPanel->Child(1))
    StartRoutine(SlideClose(sheet, settingpanelTweeningRef, Settingtweenpeed));
}

void MenuController::ShopPanelOpen() {
  if (!ShopPanel) return;
  ShopPanel->SetActive(true);
  if (ShopPanel->Child(0)) ShopPanel->Child(0)->SetActive(true);
  if (SceneObject* sheet = ShopPanel->Child(1)) {
    Tweens::Scale(sheet, {1, 1, 1}, 0.2f);
    StartRoutine(BounceOpen(sheet, ShopgpanelTweeningRef, Settingtweenpeed));
  }
}

void MenuController::ShopPanelClose() {
  if (!ShopPanel) return;
  if (ShopPanel->Child(0)) ShopPanel->Child(0)->SetActive(false);
  if (SceneObject* sheet = ShopPanel->Child(1)) Tweens::LocalMoveY(sheet, RefY(ShopgpanelTweeningRef, 0), Settingtweenpeed);
}

namespace {
float WorldY(const std::vector<SceneObject*>& refs, size_t i) {
  return i < refs.size() && refs[i] ? refs[i]->Position().y : 0.0f;
}
Routine ShopSheetDrop(MenuController* m) {
  if (m->ShopPanelFinalTopBar) m->ShopPanelFinalTopBar->SetActive(true);
  if (m->ShopPanelFinalBg) m->ShopPanelFinalBg->SetActive(true);
  Tweens::MoveY(m->ShopPanelFinal, WorldY(m->shopPanelFinalPos, 0), 0.1f);
  co_await WaitSeconds{0.15f};
  Tweens::MoveY(m->ShopPanelFinal, WorldY(m->shopPanelFinalPos, 1), 0.1f);
}
Routine ShopSheetLift(MenuController* m) {
  if (m->ShopPanelFinalTopBar) m->ShopPanelFinalTopBar->SetActive(false);
  Tweens::MoveY(m->ShopPanelFinal, WorldY(m->shopPanelFinalPos, 1), 0.1f);
  co_await WaitSeconds{0.1f};
  Tweens::MoveY(m->ShopPanelFinal, WorldY(m->shopPanelFinalPos, 0), 0.1f);
  if (m->ShopPanelFinalBg) m->ShopPanelFinalBg->SetActive(false);
}
}  // namespace

void MenuController::OpenShopPanelFinal() {
  if (!ShopPanelFinal) return;
  StartRoutine(ShopSheetDrop(this));
  if (SoundsManager::self) SoundsManager::self->MenuBtnsSounds();
}

void MenuController::CloseShopPanelFinal() {
  if (!ShopPanelFinal) return;
  StartRoutine(ShopSheetLift(this));
}
