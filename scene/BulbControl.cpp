// Keeps the bulb's two faces in step with the tile layer, and turns a quick hide-and-show into the best-move request.
#include "scene/BulbControl.h"

#include "game/BoardPar.h"
#include "platform/Engine.h"

void BulbControl::Update() {
  if (!tilesContainer) return;
  bool shown = tilesContainer->ActiveSelf();
  if (hideButton && hideButton->ActiveSelf() != shown) hideButton->SetActive(shown);
  if (showButton && showButton->ActiveSelf() == shown) showButton->SetActive(!shown);
  const int64_t now = engine().UnscaledTicks();
  if (wasShown_ && !shown) hiddenAt_ = now;
  if (!wasShown_ && shown && hiddenAt_ >= 0) {
    if (now - hiddenAt_ <= static_cast<int64_t>(kSecondTapSeconds * kTicksPerSecond) && par)
      par->BtnBestMove();
    hiddenAt_ = -1;
  }
  wasShown_ = shown;
}
