// Names of the shared enumerations, for logs and dumps.
#include "game/GameTypes.h"

// Turns enumeration values into their own spelling for text output. The switches have no default,
// so a value without a case, such as one cast from a stray integer, drops to the last line and
// yields its number: 12 becomes "12".
std::string MenuStateName(MenuState s) {
  switch (s) {
    case MenuState::MAIN: return "MAIN";
    case MenuState::LEVEL_SELECTION: return "LEVEL_SELECTION";
    case MenuState::PAUSE: return "PAUSE";
    case MenuState::IN_GAME: return "IN_GAME";
    case MenuState::LEVEL_COMPLETE: return "LEVEL_COMPLETE";
    case MenuState::GAME_OVER: return "GAME_OVER";
    case MenuState::TUTORIAL_LEVEL_COMPLETE: return "TUTORIAL_LEVEL_COMPLETE";
    case MenuState::TUTORIAL_COMPLETE: return "TUTORIAL_COMPLETE";
  }
  return std::to_string(static_cast<int>(s));
}

std::string LevelTypeName(LevelType t) {
  switch (t) {
    case LevelType::NONE: return "NONE";
    case LevelType::TIME: return "TIME";
    case LevelType::MOVES: return "MOVES";
    case LevelType::TIME_MOVES: return "TIME_MOVES";
  }
  return std::to_string(static_cast<int>(t));
}
