/*
 * Samples a value over time from keyframes. The constructor and addKey both keep keys_ sorted by
 * time, which the binary searches in addKey and evaluate depend on. evaluate returns an end value
 * outside the keys and otherwise blends the two keys around t by their values and tangents.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace tw {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Stable, so keys sharing a time keep their given order and the curve jumps from the first to
  // the last of them.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::addKey(Keyframe key) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == key.time) {
    *it = key;
  } else {
    keys_.insert(it, key);
  }
}

float AnimationCurve::lastKeyTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

float AnimationCurve::evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  // This return and the next also cover a single key, and leave the search below with a key on
  // both sides of t.
  if (std::isnan(t) || t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;

  // First key strictly after t; the segment is [prev, next).
  auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float time, const Keyframe& k) { return time < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;

  // Infinite tangents mean a step: hold the earlier value until the next key.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;

  // Worked case: easeInOut(0, 0, 1, 10) at 0.25 has s = 0.25 and h01 = 0.15625, so the result is
  // 1.5625.
  const float s = (t - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per second; the Hermite basis wants them per unit of s.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
  // With equal times the slope is 0 and the curve jumps from v0 to v1 just after t0.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::constant(float v) {
  return AnimationCurve({{0.0f, v, 0.0f, 0.0f}});
}

}  // namespace tw
