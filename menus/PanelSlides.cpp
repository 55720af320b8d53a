// Slides of the sliding panels.
#include "menus/PanelSlides.h"

#include "platform/Tween.h"

namespace PanelSlides {

float RefY(const std::vector<SceneObject*>& refs, size_t i) {
  return i < refs.size() && refs[i] ? refs[i]->localPosition.y : 0.0f;
}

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

// The slide itself is left to the caller. The result is null when the panel or its second child is
// missing.
SceneObject* ShowPanel(SceneObject* panel) {
  if (!panel) return nullptr;
  panel->SetActive(true);
  if (panel->Child(0)) panel->Child(0)->SetActive(true);
  SceneObject* sheet = panel->Child(1);
  if (sheet) Tweens::Scale(sheet, {1, 1, 1}, 0.2f);
  return sheet;
}

// The panel object itself stays active.
void CloseStraight(SceneObject* panel, const std::vector<SceneObject*>& refs, float speed) {
  if (!panel) return;
  if (panel->Child(0)) panel->Child(0)->SetActive(false);
  if (SceneObject* sheet = panel->Child(1)) Tweens::LocalMoveY(sheet, RefY(refs, 0), speed);
}

}  // namespace PanelSlides
