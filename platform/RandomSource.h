// The uniform random source of the game; seedable so that a run can be repeated.
#pragma once
#include <cstdint>
#include <random>

class RandomSource {
 public:
  explicit RandomSource(uint32_t seed = std::random_device{}()) : gen_(seed) {}
  void Seed(uint32_t seed) { gen_.seed(seed); }
  // A float in [min, max].
  float Range(float min, float max) {
    double u = static_cast<double>(gen_()) / 4294967295.0;
    return static_cast<float>(min + (max - min) * u);
  }
  // An integer in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(gen_() % span));
  }
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937 gen_;
};
