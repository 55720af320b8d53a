// Counting set bits with the processor's own instruction where it has one, in a build that must still run on plain x86-64.
#pragma once

// The build targets baseline x86-64, where counting bits is a library call; the searches rank
// arrangements by counting bits in their innermost loops. A function marked TESSARO_POPCOUNT_CLONES
// is compiled twice, with and without the instruction, and the loader picks one for the
// processor it runs on. Helpers it calls are marked TESSARO_ALWAYS_INLINE so that each copy gets
// its own inlined version of them: a helper left out of line would be the baseline one.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__linux__) && !defined(__EMSCRIPTEN__)
#define TESSARO_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define TESSARO_POPCOUNT_CLONES
#endif
#define TESSARO_ALWAYS_INLINE [[gnu::always_inline]] inline

namespace boardlogic {

// Whether the searches count bits with the processor's instruction on this machine.
bool HardwarePopcount();

}  // namespace boardlogic
