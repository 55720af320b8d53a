// Hash steps over what a picture is drawn from: equal hashes mean an identical picture.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "platform/Vec3.h"

#include <SDL_rect.h>

namespace drawhash {

inline uint64_t Mix64(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}
// By bit pattern: -0 and 0 differ, which only costs a redraw.
inline uint64_t HashF(uint64_t h, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return Mix64(h, bits);
}
inline uint64_t HashS(uint64_t h, const std::string& s) { return Mix64(h, std::hash<std::string>{}(s)); }
inline uint64_t HashC(uint64_t h, const Color& c) { return HashF(HashF(HashF(HashF(h, c.r), c.g), c.b), c.a); }
inline uint64_t HashV(uint64_t h, const Vec3& v) { return HashF(HashF(HashF(h, v.x), v.y), v.z); }
inline uint64_t HashRect(uint64_t h, const SDL_Rect& r) {
  h = Mix64(h, static_cast<uint64_t>(static_cast<uint32_t>(r.x)) << 32 | static_cast<uint32_t>(r.y));
  return Mix64(h, static_cast<uint64_t>(static_cast<uint32_t>(r.w)) << 32 | static_cast<uint32_t>(r.h));
}

}  // namespace drawhash
