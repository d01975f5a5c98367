/*
 * Pins down numeric results of the math helpers: smoothing, rounding, interpolation, stepping and
 * signed angles. The smoothDamp tests run as small simulations, where each call's returned
 * position and the velocity it updates by reference feed the next call, so position and velocity
 * must be carried together. The remaining tests are single calls on hand-picked inputs, including
 * halves, NaN, out-of-range values, an empty range and a zero vector.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/math/MathUtil.h"

namespace {

TEST(SmoothDamp, SettlesOnTargetAndStops) {
  float x = 0.0f;
  float velocity = 0.0f;
  float previous = x;
  bool monotonic = true;
  // 600 steps of 1/60 s are 10 s, over 30 times the 0.3 s smoothing time, so what is left of the
  // distance falls below the tolerances.
  for (int i = 0; i < 600; ++i) {
    x = tw::smoothDamp(x, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
    if (x < previous || x > 10.0f) monotonic = false;
    previous = x;
  }
  EXPECT_TRUE(monotonic) << "critically damped: no overshoot, no turning back";
  EXPECT_NEAR(x, 10.0f, 1e-4f);
  EXPECT_NEAR(velocity, 0.0f, 1e-3f);
}

TEST(SmoothDamp, CarriesVelocityAndRespectsLimits) {
  // About smoothTime to get most of the way there.
  float x = 0.0f, v = 0.0f;
  // 30 steps of 1/60 s add up to 0.5 s, exactly one smoothTime; the value must be clearly under
  // way but not yet arrived.
  for (int i = 0; i < 30; ++i) x = tw::smoothDamp(x, 1.0f, v, 0.5f, 1.0f / 60.0f);
  EXPECT_GT(x, 0.1f);
  EXPECT_LT(x, 0.9f);
  EXPECT_GT(v, 0.0f);

  // A zero step changes nothing and keeps the velocity.
  const float before = v;
  // The result is compared rather than assigned, so x keeps its value while v still goes in by
  // reference.
  EXPECT_FLOAT_EQ(tw::smoothDamp(x, 1.0f, v, 0.5f, 0.0f), x);
  EXPECT_FLOAT_EQ(v, before);

  // maxSpeed bounds how far one step can go.
  float y = 0.0f, w = 0.0f;
  // With a limit of 5 units/s and a 0.1 s step, y may move 0.5 at most, although the target is
  // 1000 away.
  y = tw::smoothDamp(y, 1000.0f, w, 0.1f, 0.1f, 5.0f);
  EXPECT_LE(y, 5.0f * 0.1f + 1e-4f);

  glm::vec3 p(0.0f), pv(0.0f);
  for (int i = 0; i < 600; ++i) p = tw::smoothDamp(p, glm::vec3(3, -2, 1), pv, 0.2f, 1.0f / 60.0f);
  EXPECT_NEAR(p.x, 3.0f, 1e-4f);
  EXPECT_NEAR(p.y, -2.0f, 1e-4f);
  EXPECT_NEAR(glm::length(pv), 0.0f, 1e-3f);
}

TEST(MathUtil, RoundsHalfToEven) {
  struct Case {
    float in;
    float out;
  };
  for (Case c : {Case{0.5f, 0.0f}, {1.5f, 2.0f}, {2.5f, 2.0f}, {3.0f, 3.0f}, {-0.5f, 0.0f},
                 {-1.5f, -2.0f}, {-2.5f, -2.0f}, {2.4f, 2.0f}, {2.6f, 3.0f}, {-2.6f, -3.0f}}) {
    // Ties go to the even neighbour: 1.5 and 2.5 both give 2. For -0.5 a result of -0.0 passes
    // too, since it compares equal to 0.0.
    EXPECT_EQ(tw::roundHalfEven(c.in), c.out) << c.in;
    EXPECT_EQ(tw::roundToInt(c.in), static_cast<int>(c.out)) << c.in;
  }
  // Converting NaN or an out-of-range float to int is undefined in C++, so these two results have
  // to be chosen explicitly.
  EXPECT_EQ(tw::roundToInt(NAN), 0);
  EXPECT_EQ(tw::roundToInt(1e20f), INT_MAX);
}

TEST(MathUtil, LerpFamily) {
  EXPECT_FLOAT_EQ(tw::lerp(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_FLOAT_EQ(tw::lerp(2.0f, 4.0f, 2.0f), 4.0f);
  EXPECT_FLOAT_EQ(tw::lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_FLOAT_EQ(tw::lerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
  EXPECT_FLOAT_EQ(tw::inverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  EXPECT_FLOAT_EQ(tw::inverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
  // Both ends are equal, so dividing by the range would be a division by zero; the expected answer
  // is 0.
  EXPECT_FLOAT_EQ(tw::inverseLerp(2.0f, 2.0f, 9.0f), 0.0f);
  EXPECT_FLOAT_EQ(tw::moveTowards(0.0f, 1.0f, 0.3f), 0.3f);
  // The remaining 0.1 is less than the step of 0.3, so the result lands on the target instead of
  // passing it.
  EXPECT_FLOAT_EQ(tw::moveTowards(0.9f, 1.0f, 0.3f), 1.0f);
  EXPECT_FLOAT_EQ(tw::moveTowards(0.0f, -1.0f, 0.3f), -0.3f);
  EXPECT_TRUE(tw::approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(tw::approximately(1.0f, 1.001f));
}

TEST(MathUtil, SignedAngleAboutAxis) {
  const glm::vec3 forward(0, 0, 1), right(1, 0, 0), up(0, 1, 0);
  // The sign follows the cross product: forward x right is +up, hence +90. Swapping the vectors or
  // negating the axis flips it.
  EXPECT_NEAR(tw::signedAngle(forward, right, up), 90.0f, 1e-4f);
  EXPECT_NEAR(tw::signedAngle(right, forward, up), -90.0f, 1e-4f);
  EXPECT_NEAR(tw::signedAngle(forward, right, -up), -90.0f, 1e-4f);
  // Opposite vectors have a zero cross product, which leaves the sign open, so only the size is
  // checked.
  EXPECT_NEAR(std::fabs(tw::signedAngle(forward, -forward, up)), 180.0f, 1e-3f);
  EXPECT_NEAR(tw::signedAngle(forward, glm::vec3(1, 0, 1), up), 45.0f, 1e-4f);
  // Lengths do not matter; a zero vector gives 0 rather than NaN.
  EXPECT_NEAR(tw::signedAngle(forward * 5.0f, right * 0.1f, up), 90.0f, 1e-4f);
  EXPECT_EQ(tw::signedAngle(glm::vec3(0), right, up), 0.0f);
}

}  // namespace
