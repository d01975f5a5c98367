/*
 * Helpers for easing values, interpolating, rounding and measuring angles. The two smoothDamp
 * overloads carry their speed in the caller's velocity, so the same variable must be passed back
 * on each step. The others keep no state.
 */
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <glm/geometric.hpp>

namespace tw {

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
  // A paused clock moves nothing; the overshoot guard below would divide by zero.
  if (!(dt > 0.0f)) return current;
  // Keeps omega finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Padé-style approximation of exp(-x); this exact polynomial is what the tuning expects.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  // Limits speed by pulling the target closer: from 0 to 100 with maxSpeed 10 and smoothTime 0.5,
  // this step aims at 5.
  const float change = std::clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot: arriving this frame means stopping on the target.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = 0.0f;
  }
  return output;
}

glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float dt, float maxSpeed) {
  if (!(dt > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  glm::vec3 change = current - target;
  // The speed limit applies to the length of the step, not to each axis.
  const float maxChange = maxSpeed * smoothTime;
  const float length = glm::length(change);
  if (length > maxChange && length > 0.0f) change *= maxChange / length;
  const glm::vec3 limitedTarget = current - change;
  const glm::vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  glm::vec3 output = limitedTarget + (change + temp) * decay;
  // A positive dot product means output has passed target along the direction of travel.
  if (glm::dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = glm::vec3(0.0f);
  }
  return output;
}

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * clamp01(t); }

// Works with a above b too: (20, 10, 15) gives 0.5. Equal ends give 0 instead of dividing by zero.
float inverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return clamp01((v - a) / (b - a));
}

float roundHalfEven(float v) {
  if (!std::isfinite(v)) return v;
  const float lower = std::floor(v);
  const float diff = v - lower;
  if (diff < 0.5f) return lower;
  if (diff > 0.5f) return lower + 1.0f;
  // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
  return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int roundToInt(float v) {
  if (std::isnan(v)) return 0;
  const float r = roundHalfEven(v);
  // INT_MAX becomes 2147483648 as a float, so >= catches the first value whose cast would
  // overflow.
  if (r >= static_cast<float>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<float>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

float moveTowards(float current, float target, float maxDelta) {
  // Lands on the target instead of stepping past it: with target 10 and maxDelta 3, 0 goes to 3
  // but 8 goes to 10.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

bool approximately(float a, float b) {
  // The tolerance grows with the larger value, about 0.001 at 1000, so 0 and 1e-7 differ. The
  // second term lets 0 match 0.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
}

float angle(const glm::vec3& from, const glm::vec3& to) {
  const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the ratio just past 1, where acos gives NaN.
  const float cosine = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(cosine) * kRadToDeg;
}

float signedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
  const float unsignedAngle = angle(from, to);
  // The cross product flips with the turn's direction: +x to +z about +y gives -90.
  const float side = glm::dot(axis, glm::cross(from, to));
  return side < 0.0f ? -unsignedAngle : unsignedAngle;
}

}  // namespace tw
