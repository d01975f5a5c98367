// What a move tells the mover's components, and that no move leaves the capsule in geometry.

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "PhysicsScene.h"
#include "engine/core/Log.h"

using namespace tw;
using namespace physics_test;

namespace {

const float kSkin = CharacterController{}.skinWidth;

PhysicsWorld& worldOf(TestScene& s) { return s.engine.activeScene().system<PhysicsWorld>(); }

// Depth of the capsule's worst overlap with solid geometry, 0 when clear.
float penetration(TestScene& s, const CharacterController& cc) {
  ShapeDesc d = cc.shapeDesc();
  PhysicsWorld::Penetration p;
  PhysicsWorld::QueryFilter f{&cc.gameObject(), cc.gameObject().layer()};
  return worldOf(s).deepestPenetration({d.position, d.radius, d.halfSegment}, f, p) ? p.depth : 0.0f;
}

TEST(Contacts, HitNamesTheColliderAndFacesTheMover) {
  TestScene s;
  s.road(1, 20.0f);
  GameObject* wall = s.box("wall", {0, 1, 5.5f}, {4, 2, 1}, kObstacleLayer);
  CharacterController& cc = s.runner({0, kSkin, 0}, [](int) { return glm::vec3(0, 0, 0.25f); });
  s.frame(30);
  const Runner& log = TestScene::log(cc);
  ASSERT_FALSE(log.hits.empty());
  const ControllerHit& h = log.hits.back();
  EXPECT_EQ(h.gameObject, wall);
  EXPECT_EQ(h.collider, wall->getComponent<BoxCollider>());
  EXPECT_EQ(h.controller, &cc);
  EXPECT_NEAR(h.normal.z, -1.0f, 1e-3f);
  EXPECT_NEAR(h.point.z, 5.0f, 1e-2f);
  EXPECT_EQ(h.moveDirection, glm::vec3(0, 0, 1));
  EXPECT_TRUE(cc.collisionFlags() & kCollisionSides);
  EXPECT_FALSE(cc.isGrounded());
  EXPECT_NEAR(cc.velocity().z, 0.0f, 1e-3f);  // stopped against it
}

TEST(Contacts, OverlapsAtTheStartOfAMoveArePushedOutAndReported) {
  TestScene s;
  s.road(1, 20.0f);
  CharacterController& cc = s.runner({0, 0, 5});  // set down exactly on the road
  s.frame();
  EXPECT_EQ(cc.collisionFlags(), static_cast<uint32_t>(kCollisionBelow));
  EXPECT_GT(cc.transform().position().y, kSkin);

  // A car driven into the standing runner: the next move, even of nothing, reports it.
  GameObject* car = s.box("car", {0, 1, 6.2f}, {2, 2, 2}, kObstacleLayer);
  s.frame();
  EXPECT_EQ(cc.collisionFlags(), static_cast<uint32_t>(kCollisionSides));
  EXPECT_EQ(TestScene::log(cc).hits.back().gameObject, car);
  EXPECT_EQ(penetration(s, cc), 0.0f);
  EXPECT_LT(cc.transform().position().z, 4.7f);

  // A slide ends under a bar: the grown capsule is pushed down out of it, onto the road.
  TestScene::lower(cc);
  s.box("bar", {0, 1.5f, 0}, {4, 1, 1}, kObstacleLayer);  // underside at 1.0
  cc.transform().setPosition({0, kSkin, 0});
  s.frame();
  EXPECT_EQ(penetration(s, cc), 0.0f);
  cc.height = 2.0f;
  cc.center = {0, 1, 0};
  s.frame();
  EXPECT_NE(cc.collisionFlags() & (kCollisionAbove | kCollisionSides), 0u);
  EXPECT_EQ(TestScene::log(cc).hits.back().gameObject->name(), "bar");
  EXPECT_EQ(penetration(s, cc), 0.0f);
  s.frame();
  EXPECT_EQ(cc.collisionFlags(), static_cast<uint32_t>(kCollisionNone));  // clear of it now
}

TEST(Contacts, NoMoveEndsInsideGeometry) {
  // A closed room with a ramp, crates and a low bar, crossed by a thousand random moves.
  TestScene s;
  s.box("floor", {0, -0.5f, 0}, {12, 1, 12});
  s.box("ceiling", {0, 4.5f, 0}, {12, 1, 12});
  s.box("north", {0, 2, 6.5f}, {12, 4, 1});
  s.box("south", {0, 2, -6.5f}, {12, 4, 1});
  s.box("east", {6.5f, 2, 0}, {1, 4, 12});
  s.box("west", {-6.5f, 2, 0}, {1, 4, 12});
  s.ramp("ramp", 2.0f, -4.0f, 4.0f, 1.5f, 3.0f);
  s.box("crate", {-3, 0.5f, 2}, {1.5f, 1, 1.5f}, kObstacleLayer);
  s.box("kerb", {-3, 0.1f, -3}, {2, 0.2f, 2}, kObstacleLayer);
  s.box("bar", {3, 1.6f, 3}, {3, 0.4f, 0.5f}, kObstacleLayer)->transform().setEulerAngles({0, 30, 0});
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  CharacterController& cc = s.runner({0, kSkin, 0}, [&](int) {
    return glm::vec3(u(rng), u(rng) * 0.6f - 0.2f, u(rng)) * 0.6f;
  });
  for (int i = 0; i < 1000; ++i) {
    if (i % 97 == 50) TestScene::lower(cc);
    if (i % 97 == 80) {
      cc.height = 2.0f;
      cc.center = {0, 1, 0};
    }
    s.frame();
    ASSERT_LT(penetration(s, cc), 1e-3f) << "after move " << i;
    glm::vec3 p = cc.transform().position();
    ASSERT_TRUE(std::abs(p.x) < 6 && std::abs(p.z) < 6 && p.y > -0.5f && p.y < 4) << "out at move " << i;
  }
  EXPECT_GT(TestScene::log(cc).hits.size(), 200u);  // the walk did meet the geometry
}

TEST(Contacts, MovingAnInactiveControllerDoesNothing) {
  TestScene s;
  s.road(1, 20.0f);
  CharacterController& cc = s.runner({0, kSkin, 0});
  cc.gameObject().setActive(false);
  LogCapture log;
  EXPECT_EQ(cc.move({0, 0, 1}), static_cast<uint32_t>(kCollisionNone));
  EXPECT_EQ(cc.move({0, 0, 1}), static_cast<uint32_t>(kCollisionNone));
  EXPECT_EQ(cc.transform().position().z, 0.0f);
  EXPECT_EQ(log.lines().size(), 1u);  // said once
  cc.gameObject().setActive(true);
  EXPECT_EQ(cc.move({0, 0, std::numeric_limits<float>::quiet_NaN()}), static_cast<uint32_t>(kCollisionNone));
  EXPECT_EQ(cc.transform().position().z, 0.0f);
}

}  // namespace
