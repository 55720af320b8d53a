// One sequence of ids shared by an engine's routines, calls and tweens: the order of scheduling
// across them, and the tweens' shake seeds, come from it.
#pragma once
#include <cstdint>

struct IdCounter {
  uint64_t next = 1;
  uint64_t Take() { return next++; }
};
