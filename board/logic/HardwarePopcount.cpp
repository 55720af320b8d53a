// Reports which copy of the bit-counting searches the loader chose.
#include "board/logic/HardwarePopcount.h"

namespace boardlogic {

bool HardwarePopcount() {
#if defined(__x86_64__) && defined(__GNUC__) && defined(__linux__) && !defined(__EMSCRIPTEN__)
  // The same test the clones' resolver makes.
  __builtin_cpu_init();
  return __builtin_cpu_supports("popcnt");
#else
  return false;
#endif
}

}  // namespace boardlogic
