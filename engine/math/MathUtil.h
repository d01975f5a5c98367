#pragma once
// Small numeric helpers with the exact behaviour the game's tuning was made against.

#include <cmath>
#include <cstdint>
#include <glm/vec3.hpp>

namespace tw {

// Moves current towards target like a critically damped spring that takes about smoothTime
// seconds to arrive. velocity is carried between calls by the caller.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = INFINITY);
glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float dt, float maxSpeed = INFINITY);

// t clamped to [0, 1].
float lerp(float a, float b, float t);
float lerpUnclamped(float a, float b, float t);
glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t);
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
float inverseLerp(float a, float b, float v);
float clamp01(float v);

// Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2.
float roundHalfEven(float v);
int roundToInt(float v);

// a + b held at the ends of the 32-bit range: stored counters and balances stop at their limit
// instead of wrapping round to a negative value.
inline int32_t addSaturating(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}

// Steps current towards target by at most maxDelta, never overshooting.
float moveTowards(float current, float target, float maxDelta);

// Equal within a relative tolerance, with a floor for values near zero.
bool approximately(float a, float b);

// Unsigned angle in degrees between two directions; 0 if either is zero.
float angle(const glm::vec3& from, const glm::vec3& to);
// Angle from `from` to `to` in degrees, in [-180, 180]; its sign is that of
// dot(axis, cross(from, to)), so turning forward (+z) to right (+x) about up (+y) is +90.
float signedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);

}  // namespace tw
