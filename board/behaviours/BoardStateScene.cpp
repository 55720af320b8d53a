// Reading the board from the tiles' behaviours and putting a board back onto them.
#include "board/behaviours/BoardStateScene.h"

#include "board/behaviours/InitializeLevel.h"
#include "board/behaviours/TileScript.h"
#include "game/GameController.h"

namespace BoardStateScene {

namespace {
// Null both when the object behind the reference is gone and when it has no TileScript, so callers
// need a single test for either loss.
TileScript* Script(const ObjRef& r) {
  SceneObject* o = r.Get();
  return o ? o->GetBehaviour<TileScript>() : nullptr;
}
}  // namespace

std::optional<boardlogic::BoardState> FromScene(const GameController& gc) {
  if (gc.tiles.empty() || gc.bgTiles.empty()) return std::nullopt;
  boardlogic::BoardState s;
  s.cells.reserve(gc.bgTiles.size());
  for (const ObjRef& c : gc.bgTiles) {
    SceneObject* o = c.Get();
    if (!o) return std::nullopt;
    s.cells.push_back(o->Position());
  }
  // Both lists are read in scene order, so piece i of the state stands for entry i of its list;
  // ApplyTo pairs them by that index alone.
  for (auto [list, out] : {std::pair{&gc.tiles, &s.tiles}, std::pair{&gc.fixedTiles, &s.stones}}) {
    out->reserve(list->size());
    for (const ObjRef& t : *list) {
      TileScript* ts = Script(t);
      // One lost piece gives up the whole read, so a caller never gets a board with fewer pieces
      // than the scene lists.
      if (!ts) return std::nullopt;
      // A stone keeps its tag until the hammer breaks it; a tile of the tile list is never "broken".
      const bool broken = out == &s.stones && t->tag == "tile";
      out->push_back({ts->initPos, ts->targetPos, broken});
    }
  }
  s.empty = InitializeLevel::hiddenField;
  return s;
}

bool ApplyTo(const boardlogic::BoardState& state, GameController& gc) {
  if (state.tiles.size() != gc.tiles.size() || state.stones.size() != gc.fixedTiles.size()) return false;
  // Every script is checked before the first piece moves: a refusal leaves the board untouched,
  // and the loop below can use Script's result without a test.
  for (auto [list, pieces] : {std::pair{&gc.tiles, &state.tiles}, std::pair{&gc.fixedTiles, &state.stones}})
    for (const ObjRef& t : *list)
      if (!Script(t)) return false;
  for (auto [list, pieces] : {std::pair{&gc.tiles, &state.tiles}, std::pair{&gc.fixedTiles, &state.stones}})
    for (size_t i = 0; i < list->size(); ++i) {
      TileScript* ts = Script((*list)[i]);
      const boardlogic::BoardState::Piece& p = (*pieces)[i];
      ts->RestAt(p.at);
      if (p.broken && list == &gc.fixedTiles) ts->SetBroken();
    }
  // The empty cell is a static of InitializeLevel, not part of `gc`, so it has to be set along
  // with the pieces.
  InitializeLevel::hiddenField = state.empty;
  return true;
}

}  // namespace BoardStateScene
