// The two questions the game flow asks of a board tile: is it home, and send it home.
#pragma once

#include "board/behaviours/TileScript.h"
#include "platform/SceneObject.h"

namespace BoardTiles {

// A tile without its behaviour is judged not in place, so a half-made board is never solved.
inline bool IsInPlace(SceneObject* tile) {
  TileScript* s = tile ? tile->GetBehaviour<TileScript>() : nullptr;
  return s && s->IsInPlace();
}

inline void MoveOnRealPlace(SceneObject* tile) {
  if (TileScript* s = tile ? tile->GetBehaviour<TileScript>() : nullptr) s->MoveOnRealPlace();
}

}  // namespace BoardTiles
