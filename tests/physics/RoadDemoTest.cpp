// A capsule driven down a road the way the game drives its runner: lane changes, a ramp onto
// an obstacle top, a drop back to the road, a slide under a bar and a crate that stops it.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "PhysicsScene.h"

using namespace tw;
using namespace physics_test;

namespace {

constexpr float kLane = 3.0f;
constexpr float kSpeed = 10.0f;           // units/s forward
constexpr float kLaneStep = 0.25f;        // units/frame sideways: a lane in 0.2 s
constexpr float kFall = -5.0f * kFrame;   // the game's free fall, units/frame

struct FrameRecord {
  glm::vec3 position;
  uint32_t gravityFlags, forwardFlags;
  bool lowered;
};

// The game's order of moves in a frame: sideways, fall when the ground is more than 0.2 below,
// then forward; the capsule is lowered for a slide between two distances.
struct RoadRunner : Component {
  std::vector<FrameRecord> frames;
  float targetX = 0.0f;
  void update() override {
    auto& cc = *getComponent<CharacterController>();
    const float z = transform().position().z;
    if (z > 5.0f && z < 30.0f) targetX = kLane;
    if (z > 35.0f) targetX = 0.0f;
    const bool slide = z > 45.0f && z < 55.0f;
    cc.height = slide ? 0.5f : 2.0f;
    cc.center = slide ? glm::vec3(0, 0.3f, 0) : glm::vec3(0, 1, 0);

    const float dx = std::clamp(targetX - transform().position().x, -kLaneStep, kLaneStep);
    if (std::abs(dx) > 1e-4f) cc.move({dx, 0, 0});
    uint32_t gravity = kCollisionNone;
    if (TestScene::groundDistance(cc) > 0.2f) gravity = cc.move({0, kFall, 0});
    uint32_t forward = cc.move({0, 0, kSpeed * kFrame});
    frames.push_back({transform().position(), gravity, forward, slide});
  }
};

std::string timeline(const std::vector<FrameRecord>& frames) {
  std::ostringstream os;
  for (size_t i = 0; i < frames.size(); ++i)
    os << i << " z " << frames[i].position.z << " y " << frames[i].position.y << " fall "
       << flagNames(frames[i].gravityFlags) << " forward " << flagNames(frames[i].forwardFlags) << "\n";
  return os.str();
}

TEST(RoadDemo, FlagsFrameByFrame) {
  TestScene s;
  s.road(10, 10.0f, 0.0f);
  const float rampLength = 1.5f / std::tan(glm::radians(20.0f));
  s.ramp("ramp", kLane, 15.0f, rampLength, 1.5f);
  const float topStart = 15.0f + rampLength;
  s.box("truck", {kLane, 0.75f, (topStart + 27.0f) * 0.5f}, {2, 1.5f, 27.0f - topStart}, kObstacleLayer);
  s.box("bar", {0, 1.5f, 50}, {2, 1, 1}, kObstacleLayer);  // underside at 1.0
  s.box("crate", {0, 0.75f, 70}, {2, 1.5f, 1}, kObstacleLayer);
  CharacterController& cc = s.runner({0, 0.08f, 0});
  auto& run = cc.gameObject().addComponent<RoadRunner>();
  s.frame(480);
  const std::vector<FrameRecord>& f = run.frames;
  ASSERT_EQ(f.size(), 480u);
  SCOPED_TRACE(timeline(f));

  bool climbed = false, fell = false;
  for (size_t i = 0; i < f.size(); ++i) {
    const FrameRecord& r = f[i];
    const float z = r.position.z;
    SCOPED_TRACE(testing::Message() << "frame " << i << " z " << z);
    if (z < 69.0f - 0.6f) {
      // Anywhere before the crate: a forward move is never blocked.
      EXPECT_EQ(r.forwardFlags & kCollisionSides, 0u);
      EXPECT_EQ(r.forwardFlags & kCollisionAbove, 0u);
    }
    if (z > 15.3f && z < topStart - 0.5f) {
      // On the ramp: every forward step is carried by it.
      EXPECT_EQ(r.forwardFlags, static_cast<uint32_t>(kCollisionBelow));
      EXPECT_NEAR(r.position.x, kLane, 1e-3f);
      climbed = true;
    }
    if (z > topStart + 0.5f && z < 26.5f) {
      EXPECT_NEAR(r.position.y, 1.5f + 0.08f, 0.06f);  // on the truck's top
    }
    if (z > 27.5f && z < 33.0f && i > 0 && r.position.y > 0.3f) {
      // Off the truck: falling, touching nothing.
      EXPECT_LT(r.position.y, f[i - 1].position.y);
      EXPECT_EQ(r.gravityFlags, static_cast<uint32_t>(kCollisionNone));
      fell = true;
    }
    if (z > 33.0f && z < 69.0f) {
      // Back on the road, within the game's 0.2 of it.
      EXPECT_GE(r.position.y, 0.08f - 1e-3f);
      EXPECT_LE(r.position.y, 0.08f + 0.2f);
    }
    if (r.lowered) {
      EXPECT_EQ(r.forwardFlags, static_cast<uint32_t>(kCollisionNone));  // under the bar
    }
  }
  EXPECT_TRUE(climbed);
  EXPECT_TRUE(fell);

  // The crate: sides and nothing else, the capsule held at its face, and the crate the last hit.
  const FrameRecord& last = f.back();
  EXPECT_EQ(last.forwardFlags, static_cast<uint32_t>(kCollisionSides));
  EXPECT_NEAR(last.position.z + 0.5f, 69.5f - 0.08f, 0.01f);
  EXPECT_NEAR(last.position.x, 0.0f, 1e-3f);
  EXPECT_EQ(TestScene::log(cc).hits.back().gameObject->name(), "crate");
}

}  // namespace
