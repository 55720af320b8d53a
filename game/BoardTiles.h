// The two questions the game flow asks of a board tile: is it home, and send it home.
#pragma once

#include "platform/SceneObject.h"

#if __has_include("board/behaviours/TileScript.h")
#include "board/behaviours/TileScript.h"
#define TESSARO_FLOW_HAS_TILESCRIPT 1
#endif

namespace BoardTiles {

// A tile without its behaviour is judged not in place, so a half-made board is never solved.
inline bool IsInPlace(SceneObject* tile) {
#ifdef TESSARO_FLOW_HAS_TILESCRIPT
  TileScript* s = tile ? tile->GetBehaviour<TileScript>() : nullptr;
  return s && s->IsInPlace();
#else
  (void)tile;
  return false;
#endif
}

inline void MoveOnRealPlace(SceneObject* tile) {
#ifdef TESSARO_FLOW_HAS_TILESCRIPT
  if (TileScript* s = tile ? tile->GetBehaviour<TileScript>() : nullptr) s->MoveOnRealPlace();
#else
  (void)tile;
#endif
}

}  // namespace BoardTiles
