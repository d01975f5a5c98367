#pragma once
// Smooth 2D gradient noise (Ken Perlin's improved noise, one fixed permutation): continuous,
// repeatable, in [0, 1] around 0.5. Nearby inputs give nearby values, which is what makes a
// shake wobble instead of jitter.

namespace tw {

class PerlinNoise {
 public:
  static float noise(float x, float y);
};

}  // namespace tw
