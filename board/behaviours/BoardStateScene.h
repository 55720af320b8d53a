// The one place where the logical board is read from the scene's tiles and put back onto them.
#pragma once
#include <optional>

#include "board/logic/BoardState.h"

class GameController;

namespace BoardStateScene {

// The board on the scene: the background cells, each tile's and stone's home and target (a
// moving tile counted where it is going), and the empty cell. nullopt when there is no board
// (no cells or no movable tile) or a piece of it has lost its object or its behaviour.
std::optional<boardlogic::BoardState> FromScene(const GameController& gc);

// Puts every piece of the board on the scene at rest on its cell of `state` and the empty cell
// where `state` has it; a stone `state` marks broken becomes a tile. `state` is of the board on
// the scene (FromScene's, with pieces moved to other cells of it); a count that does not match
// changes nothing and answers false.
bool ApplyTo(const boardlogic::BoardState& state, GameController& gc);

}  // namespace BoardStateScene
