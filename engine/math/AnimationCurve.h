#pragma once
// A curve through keyframes, evaluated as cubic Hermite segments. Outside the keys the curve
// holds the first or last value, so a clip sampled past its end stays where it finished.

#include <vector>

namespace tw {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at this key (value per second)
  float outTangent = 0.0f;  // slope leaving it
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // 0 when the curve has no keys.
  float evaluate(float t) const;
  // 0 when the curve has no keys.
  float lastKeyTime() const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  // Keeps the keys ordered by time; a key at an existing time replaces that key.
  void addKey(Keyframe key);

  // A straight line: both keys carry the segment's slope.
  static AnimationCurve linear(float t0, float v0, float t1, float v1);
  // Flat tangents at both ends: starts and finishes at rest.
  static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve constant(float v);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace tw
