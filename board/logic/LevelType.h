// The kind of limit a level plays under; shared by the catalogue, the level start and the per-frame limits.
#pragma once

enum class LevelType : int {
  NONE = 0,        // no limit
  TIME = 1,        // a time limit in seconds
  MOVES = 2,       // a move limit
  TIME_MOVES = 3,  // both
};
