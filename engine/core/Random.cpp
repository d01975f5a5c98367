#include "engine/core/Random.h"

#include <random>

namespace tw {
namespace {
std::mt19937& engine() {
  static std::mt19937 e(5489u);
  return e;
}
}  // namespace

void Random::seed(uint32_t s) { engine().seed(s); }

float Random::value() {
  // 24 random bits give every float in [0, 1) on an even grid, never 1.
  return static_cast<float>(engine()() >> 8) * (1.0f / 16777216.0f);
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(engine());
}

float Random::range(float min, float max) {
  if (max <= min) return min;
  float t = static_cast<float>(engine()()) / 4294967295.0f;  // [0, 1] inclusive
  return min + (max - min) * t;
}

}  // namespace tw
