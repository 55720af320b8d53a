// Level button colours follow their lock: a locked button is slate with a dimmed number.
#include "scene/LevelListLook.h"

#include <algorithm>

#include "game/BoardPar.h"
#include "platform/Engine.h"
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
    // The level's best stars: the earned ones lit, the row hidden before the first.
    SceneObject* stars = b->Child(3);
    if (!stars || !b->button || !b->button->argument) continue;
    const int best = std::clamp(engine().Prefs().GetInt(BoardPar::StarsKey(*b->button->argument), 0), 0, 3);
    if (stars->ActiveSelf() != (best > 0)) stars->SetActive(best > 0);
    for (int i = 0; i < 3; ++i) {
      SceneObject* s = stars->Child(i);
      if (!s || !s->sprite) continue;
      Color want = i < best ? Ui::Palette::Gold : Color::Rgb(70, 84, 100);
      if (!(s->sprite->color == want)) s->sprite->color = want;
    }
  }
}
