// Writes the count each frame from the game controller's own: undo, a restored board and the
// shuffle's reset all change it, and none of them has to know the counter is there.
#include "scene/MoveCounter.h"

#include "game/GameController.h"

void MoveCounter::Update() {
  if (!gameController || !moves) return;
  // Before the shuffle the board is still the built, solved one: nothing has been counted yet,
  // and the previous level's count must not stand over it.
  const bool waiting = gameController->touchOverlay && gameController->touchOverlay->ActiveSelf();
  const std::string text = waiting ? "" : "Moves " + std::to_string(gameController->MoveCount);
  if (GetText(moves) != text) SetText(moves, text);
  const bool parShown = par && !GetText(par).empty();
  const float x = parShown ? -pairOffset : 0;
  if (moves->localPosition.x != x) moves->localPosition.x = x;
  if (par && par->localPosition.x != pairOffset) par->localPosition.x = pairOffset;
}
