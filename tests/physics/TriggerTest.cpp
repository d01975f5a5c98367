// Trigger entries: once per entry, on both objects, never for inactive or ignored colliders.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsScene.h"

using namespace tw;
using namespace physics_test;

namespace {

// Notes every trigger entry its object hears, as "other's name".
struct Entries : Component {
  std::vector<std::string> seen;
  std::function<void(Collider&)> onEnter;
  void onTriggerEnter(Collider& other) override {
    seen.push_back(other.gameObject().name());
    if (onEnter) onEnter(other);
  }
};

class Triggers : public ::testing::Test {
 protected:
  TestScene scene;

  GameObject* candy(const std::string& name, const glm::vec3& at) {
    GameObject* go = scene.box(name, at, glm::vec3(0.4f), 0, true);
    go->addComponent<Entries>();
    return go;
  }
  static Entries& entries(GameObject* go) { return *go->getComponent<Entries>(); }
  // A runner on a floor, moving forward at 10 units/s.
  CharacterController& runForward() {
    scene.road(1, 60.0f);
    CharacterController& cc = scene.runner({0, 0.08f, 0}, [](int) { return glm::vec3(0, 0, 10.0f * kFrame); });
    cc.gameObject().addComponent<Entries>();
    return cc;
  }
};

TEST_F(Triggers, EntryOnceOnBothSidesWhileInside) {
  GameObject* c = candy("candy", {0, 1, 5});
  CharacterController& cc = runForward();
  scene.frame(30);  // passes through it; inside for several frames
  EXPECT_EQ(entries(c).seen, std::vector<std::string>{"character"});
  EXPECT_EQ(entries(&cc.gameObject()).seen, std::vector<std::string>{"candy"});
}

TEST_F(Triggers, LeavingAndComingBackIsANewEntry) {
  GameObject* t = candy("zone", {0, 1, 0});
  GameObject* mover = scene.box("mover", {0, 1, 3}, glm::vec3(0.5f), kObstacleLayer);
  const float path[] = {0.0f, 0.0f, 3.0f, 3.0f, 0.2f, 0.2f, 0.2f, 3.0f, 0.1f};
  std::vector<size_t> counts;
  for (float z : path) {
    mover->transform().setPosition({0, 1, z});
    scene.frame();
    counts.push_back(entries(t).seen.size());
  }
  EXPECT_EQ(counts, (std::vector<size_t>{1, 1, 1, 1, 2, 2, 2, 2, 3}));
}

TEST_F(Triggers, InactiveOrDestroyedTriggersSendNothing) {
  GameObject* hidden = candy("hidden", {0, 1, 5});
  GameObject* gone = candy("gone", {0, 1, 8});
  hidden->setActive(false);
  GameObject::destroy(gone);
  CharacterController& cc = runForward();
  scene.frame(60);
  EXPECT_TRUE(entries(hidden).seen.empty());
  EXPECT_TRUE(entries(&cc.gameObject()).seen.empty());
  EXPECT_EQ(scene.engine.activeScene().system<PhysicsWorld>().triggerPairCount(), 0u);
}

TEST_F(Triggers, ShowingATriggerAroundAColliderIsAnEntry) {
  GameObject* zone = candy("zone", {0, 1, 0});
  zone->setActive(false);
  scene.box("crate", {0, 1, 0}, glm::vec3(0.5f), kObstacleLayer);
  scene.frame(3);
  EXPECT_TRUE(entries(zone).seen.empty());
  zone->setActive(true);
  scene.frame(3);
  EXPECT_EQ(entries(zone).seen, std::vector<std::string>{"crate"});
  // Hidden and shown again while still overlapping: the pair starts anew.
  zone->setActive(false);
  scene.frame();
  zone->setActive(true);
  scene.frame();
  EXPECT_EQ(entries(zone).seen.size(), 2u);
}

TEST_F(Triggers, OnlyPairsWithATriggerAndCollidingLayers) {
  scene.box("a", {0, 1, 0}, glm::vec3(1.0f), kObstacleLayer)->addComponent<Entries>();
  GameObject* b = scene.box("b", {0, 1, 0.5f}, glm::vec3(1.0f), kObstacleLayer);
  b->addComponent<Entries>();
  GameObject* ghost = candy("ghost", {0, 1, 0.2f});
  ghost->setLayer(kCharacterLayer + 1);
  Physics::ignoreLayerCollision(kCharacterLayer + 1, kObstacleLayer);
  scene.frame(2);
  EXPECT_TRUE(entries(b).seen.empty());  // two solids overlap silently
  EXPECT_TRUE(entries(ghost).seen.empty());
  Physics::ignoreLayerCollision(kCharacterLayer + 1, kObstacleLayer, false);
  ghost->transform().setPosition({0, 1, 0.25f});
  scene.frame();
  EXPECT_EQ(entries(ghost).seen.size(), 2u);  // a and b
}

TEST_F(Triggers, HandlersMayDestroyOrHideWhatTheyTouch) {
  // The runner destroys the candy it touches, the way the run books a candy; a later zone
  // hides the runner. Neither may crash, and a hidden runner hears nothing more.
  GameObject* first = candy("first", {0, 1, 3});
  GameObject* second = candy("second", {0, 1, 6});
  CharacterController& cc = runForward();
  entries(&cc.gameObject()).onEnter = [](Collider& other) { GameObject::destroy(&other.gameObject()); };
  entries(second).onEnter = [](Collider& other) { other.gameObject().setActive(false); };
  Ref<GameObject> firstRef(first);
  scene.frame(60);
  EXPECT_FALSE(firstRef);
  EXPECT_FALSE(cc.gameObject().activeSelf());
  // The zone's own handler ran first and hid the runner, so the runner never heard of it.
  EXPECT_EQ(entries(&cc.gameObject()).seen, std::vector<std::string>{"first"});
  EXPECT_EQ(entries(second).seen, std::vector<std::string>{"character"});
}

TEST_F(Triggers, AMovingTriggerReachesAStandingRunner) {
  scene.road(1, 20.0f);
  CharacterController& cc = scene.runner({0, 0.08f, 2});
  cc.gameObject().addComponent<Entries>();
  GameObject* c = candy("candy", {0, 1, 8});
  for (int i = 0; i < 30; ++i) {  // flies in, as the magnet pulls candies
    c->transform().translate({0, 0, -0.25f});
    scene.frame();
  }
  EXPECT_EQ(entries(&cc.gameObject()).seen, std::vector<std::string>{"candy"});
}

}  // namespace
