#pragma once
// A random generator of its own, apart from tw::Random: whoever owns one decides who draws from
// it, so a seeded stream gives the same numbers however many draws the rest of the game makes.
// The sequence depends only on the seed (no standard-library distributions, whose results differ
// between library versions), so one seed gives the same numbers on every platform.

#include <cstdint>

namespace tw {

class RandomStream {
 public:
  explicit RandomStream(uint64_t seed = 0) { reseed(seed); }
  void reseed(uint64_t seed);

  // In [0, 1).
  float value();
  // Integers: min inclusive, max exclusive; returns min when the range is empty.
  int range(int min, int max);
  // Floats: both ends inclusive.
  float range(float min, float max);

  // The next raw 32 bits.
  uint32_t next();
  // Draws made since the seed was set (for logs and tests).
  uint64_t draws() const { return draws_; }

 private:
  uint64_t state_[2] = {0, 0};
  uint64_t draws_ = 0;
};

}  // namespace tw
