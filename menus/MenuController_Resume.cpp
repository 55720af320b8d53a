// The pause screen's resume button.
#include "board/behaviours/InitializeLevel.h"
#include "game/BoardTiles.h"
#include "game/GameController.h"
#include "menus/MenuController.h"

namespace {
// A board can play on when it is built and shuffled, not solved and not lost.
bool BoardInPlay(const GameController& gc) {
  if (gc.initializer && gc.initializer->Busy()) return false;  // the shuffle opens it itself
  bool solved = true;
  for (const ObjRef& t : gc.tiles)
    if (t && !BoardTiles::IsInPlace(t.Get())) solved = false;
  if (solved) return false;  // also an empty or unshuffled board
  switch (gc.levelType) {
    case LevelType::TIME: return gc.levelTime >= 0;
    case LevelType::MOVES: return gc.allowedMoves > 0;
    case LevelType::TIME_MOVES: return gc.levelTime >= 0 && gc.allowedMoves > 0;
    default: return true;
  }
}
}  // namespace

void MenuController::BtnResume() {
  ChangeMenu(static_cast<int>(MenuState::IN_GAME));
  // The tick made the board unready when the pause screen opened; the time left was kept.
  if (GameController* gc = GameController::self; gc && BoardInPlay(*gc)) gc->isReady = true;
}
