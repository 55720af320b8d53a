// Keeps the bulb's two faces in step with the tile layer.
#include "scene/BulbControl.h"

void BulbControl::Update() {
  if (!tilesContainer) return;
  bool shown = tilesContainer->ActiveSelf();
  if (hideButton && hideButton->ActiveSelf() != shown) hideButton->SetActive(shown);
  if (showButton && showButton->ActiveSelf() == shown) showButton->SetActive(!shown);
}
