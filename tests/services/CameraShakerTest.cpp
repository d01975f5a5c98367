#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/CameraShaker.h"

using namespace tw;

namespace {

// Moves its object each lateUpdate towards a target that runs ahead, smoothing from wherever the
// object is, the way a follow camera does.
struct Follower : Component {
  float speed = 10.0f;  // units/s of the followed target
  void lateUpdate() override {
    const glm::vec3 target(0.0f, 5.0f, speed * Time::time() - 10.0f);
    const glm::vec3 p = transform().position();
    transform().setPosition(p + (target - p) * 0.2f);
  }
};

struct Placement {
  glm::vec3 position;
  glm::quat rotation;
};

// The camera as rendered, and as the game sees it between frames.
struct Flight {
  std::vector<Placement> rendered;
  std::vector<Placement> atRest;
};

Flight fly(bool follow, bool shake, int frames) {
  Engine engine;
  GameObject* camera = GameObject::create("Camera", glm::vec3(0.0f, 5.0f, -10.0f));
  camera->transform().setLocalEulerAngles({12.0f, 0.0f, 0.0f});
  CameraShaker& shaker = camera->addComponent<CameraShaker>();
  if (follow) camera->addComponent<Follower>();  // after the shaker: the order must not matter
  Flight run;
  engine.addPhaseHook(FramePhase::Render, [&] {
    run.rendered.push_back({camera->transform().position(), camera->transform().rotation()});
  });
  for (int i = 0; i < frames; ++i) {
    if (shake && i == 5) shaker.shakeOnce(4.0f, 4.0f, 0.1f, 0.3f);
    engine.frame(1.0f / 60.0f);
    run.atRest.push_back({camera->transform().position(), camera->transform().rotation()});
  }
  EXPECT_EQ(shaker.activeShakes(), 0u);
  return run;
}

TEST(CameraShaker, StillCameraReturnsExactlyToRest) {
  const Flight run = fly(false, true, 60);
  const Placement rest = run.atRest.front();
  float largest = 0.0f;
  for (const Placement& p : run.rendered) largest = std::max(largest, glm::length(p.position - rest.position));
  EXPECT_GT(largest, 0.05f) << "the shake was seen";
  EXPECT_LT(largest, 4.0f * 0.15f * 0.5f * std::sqrt(3.0f) + 1e-4f) << "within magnitude times influence";
  for (const Placement& p : run.atRest) {
    EXPECT_EQ(p.position, rest.position);
    EXPECT_EQ(p.rotation, rest.rotation);
  }
  EXPECT_EQ(run.rendered.back().position, rest.position);
  EXPECT_EQ(run.rendered.back().rotation, rest.rotation);
}

// With a follower moving the camera every frame, the shaken run must match an unshaken one
// exactly once the shake has faded, and between frames at every step.
TEST(CameraShaker, ComposesWithAFollowCameraWithoutDrift) {
  const Flight calm = fly(true, false, 90);
  const Flight shaken = fly(true, true, 90);
  ASSERT_EQ(calm.atRest.size(), shaken.atRest.size());
  bool differedWhenRendered = false;
  for (size_t i = 0; i < calm.atRest.size(); ++i) {
    EXPECT_EQ(shaken.atRest[i].position, calm.atRest[i].position) << "frame " << i;
    EXPECT_EQ(shaken.atRest[i].rotation, calm.atRest[i].rotation) << "frame " << i;
    differedWhenRendered |= shaken.rendered[i].position != calm.rendered[i].position;
  }
  EXPECT_TRUE(differedWhenRendered);
  EXPECT_EQ(shaken.rendered.back().position, calm.rendered.back().position);
}

TEST(CameraShaker, ShakesSumAndBadValuesAreIgnored) {
  Engine engine;
  GameObject* camera = GameObject::create("Camera");
  CameraShaker& shaker = camera->addComponent<CameraShaker>();
  EXPECT_EQ(CameraShaker::instance(), &shaker);
  shaker.shakeOnce(NAN, 4.0f, 0.1f, 0.3f);
  shaker.shakeOnce(-1.0f, 4.0f, 0.1f, 0.3f);
  EXPECT_EQ(shaker.activeShakes(), 0u);
  shaker.shakeOnce(2.0f, 3.0f, 0.0f, 0.5f);
  shaker.shakeOnce(1.0f, 8.0f, 0.2f, 1.0f);
  shaker.shakeOnce(1.0f, NAN, -5.0f, NAN);  // odd roughness and fades: still, no fades
  EXPECT_EQ(shaker.activeShakes(), 3u);
  for (int i = 0; i < 3; ++i) engine.frame(0.1f);
  EXPECT_EQ(shaker.activeShakes(), 2u) << "the shake without fades is gone after one frame";
  for (int i = 0; i < 20; ++i) engine.frame(0.1f);
  EXPECT_EQ(shaker.activeShakes(), 0u);
  EXPECT_EQ(camera->transform().position(), glm::vec3(0.0f));
  EXPECT_EQ(camera->transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST(CameraShaker, DestroyedMidShakeLeavesNoHooksBehind) {
  Engine engine;
  GameObject* camera = GameObject::create("Camera");
  camera->addComponent<CameraShaker>().shakeOnce(4.0f, 4.0f, 0.1f, 0.3f);
  engine.frame(0.05f);
  GameObject::destroy(camera);
  for (int i = 0; i < 5; ++i) engine.frame(0.05f);
  EXPECT_EQ(CameraShaker::instance(), nullptr);
}

}  // namespace
