// The pause screen's resume button.
#include <vector>

#include "board/behaviours/InitializeLevel.h"
#include "board/behaviours/TileScript.h"
#include "game/GameController.h"
#include "menus/MenuController.h"

namespace {
bool LimitLeft(const GameController& gc) {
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
  GameController* gc = GameController::self;
  if (!gc || gc->LevelEnded() || !LimitLeft(*gc)) return;
  if (gc->initializer && gc->initializer->Busy()) return;  // the shuffle opens the board itself
  // Slides made before the pause whose arrival was not judged (the board was not ready when
  // they landed): judged now, so the solve is not lost and the move is charged.
  bool solved = true, pending = false;
  std::vector<TileScript*> landed;
  for (const ObjRef& t : gc->tiles) {
    TileScript* ts = t ? t->GetBehaviour<TileScript>() : nullptr;
    if (!ts || !ts->IsInPlace()) solved = false;
    if (ts && ts->arrivalPending) {
      pending = true;
      if (!ts->isMoving) landed.push_back(ts);
    }
  }
  // A board with every tile home and nothing pending is an unshuffled one.
  if (solved && !pending) return;
  gc->isReady = true;
  for (TileScript* ts : landed) {
    if (!gc->isReady) break;
    ts->arrivalPending = false;
    gc->CompleteCheck();
  }
}
