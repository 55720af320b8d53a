// Sliding panels of the menus: settings, shop and the shop sheet.
#include "game/GameController.h"
#include "menus/MenuController.h"
#include "menus/PanelSlides.h"
#include "menus/SoundsManager.h"
#include "platform/Engine.h"

using PanelSlides::BounceOpen;
using PanelSlides::SlideClose;

// Slides the settings panel, the shop and the shop sheet in and out. The movement runs in routines
// and tweens, so a panel may still be moving when its method returns. Settings and shop go through
// PanelSlides with their own reference objects; the sheet moves in world height between reference
// 0 (closed) and 1 (open).
void MenuController::SettingPanelOpen() {
  if (!SettingPanel) return;
  if (SceneObject* sheet = PanelSlides::ShowPanel(SettingPanel))
    StartRoutine(BounceOpen(sheet, settingpanelTweeningRef, Settingtweenpeed));
  if (SoundsManager::self) SoundsManager::self->MenuBtnsSounds();
}

void MenuController::SettingPanelClose() {
  if (!SettingPanel) return;
  // Hidden before the slide starts, which makes the back key count the panel as closed already.
  if (SettingPanel->Child(0)) SettingPanel->Child(0)->SetActive(false);
  if (SceneObject* sheet = SettingPanel->Child(1))
    StartRoutine(SlideClose(sheet, settingpanelTweeningRef, Settingtweenpeed));
}

void MenuController::ShopPanelOpen() {
  if (SceneObject* sheet = PanelSlides::ShowPanel(ShopPanel))
    StartRoutine(BounceOpen(sheet, ShopgpanelTweeningRef, Settingtweenpeed));
}

void MenuController::ShopPanelClose() { PanelSlides::CloseStraight(ShopPanel, ShopgpanelTweeningRef, Settingtweenpeed); }

namespace {
float WorldY(const std::vector<SceneObject*>& refs, size_t i) {
  return i < refs.size() && refs[i] ? refs[i]->Position().y : 0.0f;
}
Routine ShopSheetDrop(MenuController* m) {
  if (m->ShopPanelFinalTopBar) m->ShopPanelFinalTopBar->SetActive(true);
  if (m->ShopPanelFinalBg) m->ShopPanelFinalBg->SetActive(true);
  Tweens::MoveY(m->ShopPanelFinal, WorldY(m->shopPanelFinalPos, 0), 0.1f);
  // Longer than the 0.1 second tween before it, so the first move has ended when the drop begins.
  co_await WaitSeconds{0.15f};
  Tweens::MoveY(m->ShopPanelFinal, WorldY(m->shopPanelFinalPos, 1), 0.1f);
}
Routine ShopSheetLift(MenuController* m) {
  if (m->ShopPanelFinalTopBar) m->ShopPanelFinalTopBar->SetActive(false);
  Tweens::MoveY(m->ShopPanelFinal, WorldY(m->shopPanelFinalPos, 1), 0.1f);
  co_await WaitSeconds{0.1f};
  Tweens::MoveY(m->ShopPanelFinal, WorldY(m->shopPanelFinalPos, 0), 0.1f);
  // Goes while the sheet is still on its last move; the back key reads this object to tell whether
  // the sheet is open.
  if (m->ShopPanelFinalBg) m->ShopPanelFinalBg->SetActive(false);
}
}  // namespace

void MenuController::OpenShopPanelFinal() {
  // The routine hands ShopPanelFinal to the tweens unchecked, so the check belongs here.
  if (!ShopPanelFinal) return;
  StartRoutine(ShopSheetDrop(this));
  if (SoundsManager::self) SoundsManager::self->MenuBtnsSounds();
}

void MenuController::CloseShopPanelFinal() {
  if (!ShopPanelFinal) return;
  StartRoutine(ShopSheetLift(this));
}
