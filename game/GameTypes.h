// Shared enumerations and small types of the game: menu states, level types, callbacks.
#pragma once
#include <functional>
#include <string>

#include "board/logic/LevelType.h"

enum class MenuState : int {
  MAIN = 0,
  LEVEL_SELECTION = 1,
  PAUSE = 2,
  IN_GAME = 3,
  LEVEL_COMPLETE = 4,
  GAME_OVER = 5,
  TUTORIAL_LEVEL_COMPLETE = 6,
  TUTORIAL_COMPLETE = 7,
};

// LevelType (NONE, TIME, MOVES, TIME_MOVES) is shared with the board logic.

// A callback that takes nothing and returns nothing, run once by the delayed call.
using GeneralFunction = std::function<void()>;

// The state's name ("MAIN"), or its number for a value outside the enumeration.
std::string MenuStateName(MenuState s);
std::string LevelTypeName(LevelType t);
