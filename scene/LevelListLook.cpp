// Level button colours follow their lock.
#include "scene/LevelListLook.h"

#include "scene/Ui.h"

void LevelListLook::Update() {
  if (!buttons) return;
  for (const auto& b : buttons->Children()) {
    SceneObject* lock = b->Child(1);
    if (!b->sprite || !lock) continue;
    Color want = lock->ActiveSelf() ? Ui::Palette::Slate : Ui::Palette::Teal;
    if (!(b->sprite->color == want)) b->sprite->color = want;
  }
}
