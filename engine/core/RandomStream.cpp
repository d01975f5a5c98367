#include "engine/core/RandomStream.h"

namespace tw {

namespace {

uint64_t splitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void RandomStream::reseed(uint64_t seed) {
  // Spread the seed over the whole state so neighbouring seeds (consecutive days) start far apart.
  uint64_t s = seed;
  state_[0] = splitMix(s);
  state_[1] = splitMix(s);
  if (state_[0] == 0 && state_[1] == 0) state_[1] = 1;
  draws_ = 0;
}

uint32_t RandomStream::next() {
  // xoroshiro128+; the high half is the well-mixed part.
  const uint64_t s0 = state_[0];
  uint64_t s1 = state_[1];
  const uint64_t result = s0 + s1;
  s1 ^= s0;
  state_[0] = rotl(s0, 24) ^ s1 ^ (s1 << 16);
  state_[1] = rotl(s1, 37);
  ++draws_;
  return static_cast<uint32_t>(result >> 32);
}

float RandomStream::value() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

int RandomStream::range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  // Multiply-shift: no modulo bias worth speaking of for the small spans the game draws.
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>((static_cast<uint64_t>(next()) * span) >> 32));
}

float RandomStream::range(float min, float max) {
  if (max <= min) return min;
  const float t = static_cast<float>(next()) / 4294967295.0f;  // [0, 1] inclusive
  return min + (max - min) * t;
}

}  // namespace tw
