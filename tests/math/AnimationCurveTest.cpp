#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"

namespace {

using tw::AnimationCurve;
using tw::Keyframe;

TEST(AnimationCurve, ClampsOutsideTheKeys) {
  AnimationCurve curve({{1.0f, 2.0f, 5.0f, 5.0f}, {3.0f, 6.0f, -4.0f, -4.0f}});
  EXPECT_FLOAT_EQ(curve.evaluate(-10.0f), 2.0f);
  EXPECT_FLOAT_EQ(curve.evaluate(1.0f), 2.0f);
  EXPECT_FLOAT_EQ(curve.evaluate(3.0f), 6.0f);
  EXPECT_FLOAT_EQ(curve.evaluate(99.0f), 6.0f);
  EXPECT_FLOAT_EQ(curve.lastKeyTime(), 3.0f);
}

TEST(AnimationCurve, FactoriesAndEmpty) {
  AnimationCurve line = AnimationCurve::linear(0.0f, 0.0f, 2.0f, 10.0f);
  for (float t : {0.25f, 0.5f, 1.0f, 1.7f}) EXPECT_NEAR(line.evaluate(t), 5.0f * t, 1e-5f) << t;

  // Flat ends: the midpoint is halfway, and the start moves slower than a line would.
  AnimationCurve ease = AnimationCurve::easeInOut(0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_NEAR(ease.evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_LT(ease.evaluate(0.1f), 0.1f);
  EXPECT_GT(ease.evaluate(0.9f), 0.9f);

  EXPECT_FLOAT_EQ(AnimationCurve::constant(4.0f).evaluate(7.0f), 4.0f);
  EXPECT_FLOAT_EQ(AnimationCurve().evaluate(1.0f), 0.0f);
  EXPECT_FLOAT_EQ(AnimationCurve().lastKeyTime(), 0.0f);
}

TEST(AnimationCurve, TangentsShapeTheSegment) {
  // Same end values, steep outgoing tangent: the curve rises above the line, then comes back.
  AnimationCurve curve({{0.0f, 0.0f, 0.0f, 4.0f}, {2.0f, 1.0f, 0.0f, 0.0f}});
  // Hermite by hand at s = 0.25: h10 = 0.140625, h01 = 0.15625; span 2 scales the tangent.
  EXPECT_NEAR(curve.evaluate(0.5f), 0.15625f + 0.140625f * 2.0f * 4.0f, 1e-5f);
  // The slope at the start equals the outgoing tangent.
  const float h = 1e-3f;
  EXPECT_NEAR((curve.evaluate(h) - curve.evaluate(0.0f)) / h, 4.0f, 0.02f);
}

TEST(AnimationCurve, MultipleSegmentsAndUnorderedKeys) {
  AnimationCurve curve({{2.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}});
  ASSERT_EQ(curve.keys().size(), 3u);
  EXPECT_FLOAT_EQ(curve.keys().front().time, 0.0f);
  EXPECT_NEAR(curve.evaluate(1.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(curve.evaluate(0.5f), curve.evaluate(1.5f), 1e-6f);

  curve.addKey({1.0f, 3.0f});  // replaces the key at t = 1
  curve.addKey({3.0f, 5.0f});
  ASSERT_EQ(curve.keys().size(), 4u);
  EXPECT_NEAR(curve.evaluate(1.0f), 3.0f, 1e-6f);
  EXPECT_FLOAT_EQ(curve.lastKeyTime(), 3.0f);
  EXPECT_FLOAT_EQ(curve.evaluate(10.0f), 5.0f);
}

}  // namespace
