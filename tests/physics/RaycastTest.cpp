// Rays: first solid hit by layer mask, exact distances and normals, and only live colliders.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsScene.h"

using namespace tw;
using namespace physics_test;

namespace {

// GoogleTest builds a new fixture for each TEST_F, so every test starts with its own scene and no
// colliders from another one.
class Rays : public ::testing::Test {
 protected:
  TestScene scene;
};

TEST_F(Rays, MasksChooseLayers) {
  scene.road(1, 40.0f);
  // A unit cube centred at y 0.5 and z 10 has its top at y 1 and its near face at z 9.5. So the
  // ray down from y 2 travels 1.0, and the forward ray from z 0 travels 9.5.
  scene.box("crate", {0, 0.5f, 10}, glm::vec3(1.0f), kObstacleLayer);
  scene.frame();
  const LayerMask road = Layers::mask({"road"}), obstacles = Layers::mask({"road_obstracle"});
  struct Case {
    glm::vec3 origin, dir;
    LayerMask mask;
    const char* expect;  // nullptr: no hit
    float distance;
  } cases[] = {
      {{0, 2, 10}, {0, -1, 0}, kAllLayers, "crate", 1.0f},
      {{0, 2, 10}, {0, -1, 0}, road, "road0", 2.0f},     // through the crate
      {{0, 2, 10}, {0, -1, 0}, obstacles, "crate", 1.0f},
      {{0, 0.5f, 0}, {0, 0, 1}, road, nullptr, 0.0f},    // the crate is not road
      {{0, 0.5f, 0}, {0, 0, 1}, obstacles, "crate", 9.5f},
      {{0, 0.5f, 0}, {0, 0, 1}, Layers::mask({"character"}), nullptr, 0.0f},
      {{0, 2, 0}, {0, -1, 0}, obstacles, nullptr, 0.0f}, // nothing but road below
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool got = Physics::raycast(c.origin, c.dir, hit, 50.0f, c.mask);
    SCOPED_TRACE(testing::Message() << "from " << c.origin.z << " mask " << c.mask);
    ASSERT_EQ(got, c.expect != nullptr);
    // A miss has no name to compare: c.expect is null in those rows and must not reach the string
    // comparison.
    if (!got) continue;
    EXPECT_EQ(hit.gameObject->name(), c.expect);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  }
}

TEST_F(Rays, ExactOnBoxesHullsAndCapsules) {
  // The length is chosen so that a rise of 2 gives a slope of exactly 20 degrees: 2 / tan(20) is
  // about 5.495.
  scene.ramp("ramp", 0.0f, 0.0f, 2.0f / std::tan(glm::radians(20.0f)), 2.0f);  // front edge at z = 0
  CharacterController& cc = scene.runner({5, 0, 0});
  GameObject* turned = scene.box("turned", {-5, 1, 0}, {2, 2, 2}, kObstacleLayer);
  turned->transform().setEulerAngles({0, 45, 0});
  scene.frame();

  RaycastHit hit;
  // Onto the middle of the ramp: its height there is tan(20) * z.
  ASSERT_TRUE(Physics::raycast({0, 5, 2}, {0, -1, 0}, hit, 10.0f));
  // At z 2 the surface is 2 * 0.364 = 0.728 high, so the ray from y 5 travels about 4.272.
  EXPECT_NEAR(hit.distance, 5.0f - 2.0f * std::tan(glm::radians(20.0f)), 1e-4f);
  // The slope rises towards +z, so its normal leans back towards -z: about (0, 0.940, -0.342).
  EXPECT_NEAR(hit.normal.y, std::cos(glm::radians(20.0f)), 1e-4f);
  EXPECT_NEAR(hit.normal.z, -std::sin(glm::radians(20.0f)), 1e-4f);
  // The runner's capsule: side wall and top cap.
  ASSERT_TRUE(Physics::raycast({5, 1, -3}, {0, 0, 1}, hit, 10.0f));
  // The controller is itself the collider reported. Its side is 0.5 from the axis, so the ray from
  // z -3 stops at z -0.5 after 2.5.
  EXPECT_EQ(hit.collider, &cc);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  ASSERT_TRUE(Physics::raycast({5, 4, 0}, {0, -1, 0}, hit, 10.0f));
  EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  // A box turned 45 degrees presents an edge: half its diagonal from the centre.
  ASSERT_TRUE(Physics::raycast({-5, 1, -5}, {0, 0, 1}, hit, 10.0f));
  // Half the diagonal of a 2 by 2 square is sqrt(2), so the hit comes at about 3.586; the unturned
  // box would give 4.0.
  EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(2.0f), 1e-4f);
}

TEST_F(Rays, FollowTransformsScaleAndLife) {
  GameObject* box = scene.box("box", {0, 0, 10}, glm::vec3(1.0f), kObstacleLayer);
  scene.frame();
  // A miss is returned as -1, which no hit can give, so the checks below read any negative value
  // as "nothing there".
  auto distance = [](void) {
    RaycastHit hit;
    return Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f) ? hit.distance : -1.0f;
  };
  EXPECT_NEAR(distance(), 9.5f, 1e-4f);
  box->transform().setPosition({0, 0, 20});
  // Each change is followed by a frame before the next ray; the test asks for the new state only
  // after that frame.
  scene.frame();
  EXPECT_NEAR(distance(), 19.5f, 1e-4f);
  // Scaled by 4, the box reaches 2 to each side of z 20, so its near face is at 18.
  box->transform().setLocalScale({1, 1, 4});
  scene.frame();
  EXPECT_NEAR(distance(), 18.0f, 1e-4f);
  // The offset of -1 is multiplied by the scale of 4: the centre moves to 20 - 4 = 16 and the near
  // face to 14.
  box->getComponent<BoxCollider>()->center = {0, 0, -1};  // local units, scaled too
  scene.frame();
  EXPECT_NEAR(distance(), 14.0f, 1e-4f);
  box->setActive(false);
  scene.frame();
  EXPECT_LT(distance(), 0.0f);
  box->setActive(true);
  scene.frame();
  EXPECT_NEAR(distance(), 14.0f, 1e-4f);
  GameObject::destroy(box);
  scene.frame();
  EXPECT_LT(distance(), 0.0f);
  // A missed ray could also mean a collider that is merely skipped; the count shows that the world
  // no longer holds it.
  EXPECT_EQ(scene.engine.activeScene().system<PhysicsWorld>().colliderCount(), 0u);
}

TEST_F(Rays, TriggersAndStartingInsideAreNotHits) {
  // The last argument makes this a trigger. It spans z 4 to 6, in front of the wall at 9 to 11, so
  // a default ray must pass through it to reach the wall.
  scene.box("zone", {0, 0, 5}, glm::vec3(2.0f), 0, true);
  scene.box("wall", {0, 0, 10}, glm::vec3(2.0f));
  scene.frame();
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f));
  EXPECT_EQ(hit.gameObject->name(), "wall");
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f, kAllLayers, TriggerQuery::Collide));
  EXPECT_EQ(hit.gameObject->name(), "zone");
  // Starts at the wall's centre and looks back: the zone's far face at z 6 is 4 away.
  ASSERT_TRUE(Physics::raycast({0, 0, 10}, {0, 0, -1}, hit, 20.0f, kAllLayers, TriggerQuery::Collide));
  EXPECT_EQ(hit.gameObject->name(), "zone");  // out of the wall it starts in, into the zone
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
}

TEST_F(Rays, OddInputIsNoHit) {
  scene.box("wall", {0, 0, 5}, glm::vec3(2.0f));
  scene.frame();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}, 10.0f));
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, nan}, 10.0f));
  EXPECT_FALSE(Physics::raycast({nan, 0, 0}, {0, 0, 1}, 10.0f));
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, nan));
  EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 3}, inf));  // unnormalised, unbounded
  // The wall's near face is at z 4, so a limit of 3.9 ends just short of it.
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 3.9f));
}

TEST(RaysWithoutScene, CollidersCarriedAcrossSceneLoads) {
  TestScene scene;
  // The next scene builds nothing, so whatever a ray hits after the load was carried over.
  scene.engine.scenes().registerScene(1, "next", [](tw::Scene&) {});
  GameObject* keeper = scene.box("keeper", {0, 0, 5}, glm::vec3(2.0f));
  GameObject::dontDestroyOnLoad(keeper);
  // Its near face at z 1.5 lies before the keeper's at z 4. Had it survived the load, the ray
  // would hit it first.
  scene.box("left behind", {0, 0, 2}, glm::vec3(1.0f));
  scene.frame();
  scene.engine.scenes().loadSceneNow(1);
  scene.frame();
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f));
  EXPECT_EQ(hit.gameObject, keeper);
  GameObject::destroy(keeper);
  scene.frame();
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 20.0f));
}

}  // namespace
