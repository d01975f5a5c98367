#pragma once
// The engine's one random generator. Seed it for reproducible runs and tests.

#include <cstdint>

namespace tw {

class Random {
 public:
  static void seed(uint32_t seed);
  // In [0, 1).
  static float value();
  // Integers: min inclusive, max exclusive; returns min when the range is empty.
  static int range(int min, int max);
  // Floats: both ends inclusive.
  static float range(float min, float max);
};

}  // namespace tw
