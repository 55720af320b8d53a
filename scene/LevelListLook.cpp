// Level button colours follow their lock: a locked button is slate with a dimmed number.
#include "scene/LevelListLook.h"

#include "scene/Ui.h"

void LevelListLook::Update() {
  if (!buttons) return;
  for (const auto& b : buttons->Children()) {
    SceneObject* lock = b->Child(1);
    if (!b->sprite || !lock) continue;
    const bool locked = lock->ActiveSelf();
    Color want = locked ? Ui::Palette::Slate : Ui::Palette::Teal;
    if (!(b->sprite->color == want)) b->sprite->color = want;
    if (SceneObject* number = b->Child(0); number && number->text) {
      Color ink = Ui::Palette::Light;
      ink.a = locked ? 0.45f : 1.0f;
      if (!(number->text->color == ink)) number->text->color = ink;
      // Raised a little over the lock below it.
      const float y = locked ? 16.0f : 0.0f;
      if (number->localPosition.y != y) number->localPosition.y = y;
    }
  }
}
