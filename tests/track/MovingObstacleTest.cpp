/*
 * Checks when an obstacle car drives, flashes its light and sounds its horn. Each test places cars
 * on the z axis, steps frames and reads position, light and horn back. Driving depends on the
 * distance to the camera, while the light runs on real time and the horn also needs the running
 * state, so the tests vary camera, time scale and game state separately.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "src/game/GameManager.h"
#include "src/track/ObstracleMotionController.h"
#include "support/GameHarness.h"

namespace tarnwick::testing {
namespace {

class MovingObstacleTest : public ::testing::Test {
 protected:
  MovingObstacleTest() {
    h.gameManager().mCurrentGameState = STATE::RUNNING;
    camera = tw::GameObject::create("Main Camera");
    camera->setTag("MainCamera");
  }
  // A car `ahead` units in front of the camera, with a renderer unless told otherwise.
  ObstracleMotionController& car(float ahead, float speed, bool renderer = true, bool horn = false) {
    // The scope stays open until the return, so speed and horn are in place before the car wakes.
    tw::Engine::BuildScope scope;
    tw::GameObject* o = tw::GameObject::create("car", glm::vec3(0, 0, ahead));
    if (renderer) o->addComponent<tw::MeshRenderer>(tw::Mesh::box(glm::vec3(1)), std::make_shared<tw::Material>());
    auto& m = o->addComponent<ObstracleMotionController>();
    m.Velocity(speed);
    if (horn) {
      auto& src = o->addComponent<tw::AudioSource>();
      src.clip = tw::synth::shared(tw::synth::Sound::CarHorn);
      m.hornAudio = &src;
    }
    return m;
  }
  float z(const ObstracleMotionController& m) const { return m.transform().position().z; }
  // Without a material the answer is -1, which keeps "has no light" apart from a dark light at 0.
  float light(const ObstracleMotionController& m) const {
    return m.getMaterial() ? m.getMaterial()->getFloat("_EmissionFactor", 0.0f) : -1.0f;
  }

  GameHarness h;
  tw::GameObject* camera;
};

TEST_F(MovingObstacleTest, DrivesOnlyOnceWithinThirtyOfTheCameraAtItsSpeed) {
  auto& far = car(31.0f, 5.0f);
  auto& near = car(29.9f, 5.0f);
  h.step(60);
  EXPECT_FLOAT_EQ(z(far), 31.0f);
  EXPECT_NEAR(z(near), 29.9f - 5.0f, 0.01f);
  // Passed by the camera, it keeps driving.
  camera->transform().setPosition({0, 0, 40});
  // The near car, at 24.9, is now behind the camera and drives on to 19.9. The far one, still at
  // 31, is 9 units from the camera and sets off too.
  h.step(60);
  EXPECT_NEAR(z(near), 29.9f - 10.0f, 0.01f);
  EXPECT_LT(z(far), 31.0f);
}

TEST_F(MovingObstacleTest, StillObstacleNeitherMovesNorFlashes) {
  auto& still = car(10.0f, 0.0f);
  h.step(120);
  EXPECT_FLOAT_EQ(z(still), 10.0f);
  EXPECT_FALSE(still.isFlashing());
  EXPECT_EQ(light(still), 0.0f);
}

TEST_F(MovingObstacleTest, WithoutARendererItMovesButDoesNotFlash) {
  auto& bare = car(10.0f, 5.0f, false);
  h.step(60);
  EXPECT_LT(z(bare), 10.0f);
  EXPECT_FALSE(bare.isFlashing());
}

TEST_F(MovingObstacleTest, LightFlashesInRealTimeAndTheHornOnlyWhileRunning) {
  // At 100 units the car is out of driving range, so its flashing cannot depend on the distance.
  auto& m = car(100.0f, 5.0f, true, true);
  h.gameManager().mCurrentGameState = STATE::PAUSED;
  tw::Time::setTimeScale(0.0f);
  h.step();  // the first frame takes the renderer's own material and starts the cycle
  ASSERT_TRUE(m.isFlashing());
  auto* renderer = m.gameObject().getComponent<tw::MeshRenderer>();
  EXPECT_TRUE(renderer->hasInstanceMaterial());
  EXPECT_EQ(m.getMaterial().get(), renderer->material.get());

  // Over 1.8 s of real time while paused: on for 0.1 s after each 0.8 s dark, never moving.
  int onFrames = 0, flashes = 0;
  bool wasOn = false;
  // 108 frames at 60 a second make 1.8 s, or two cycles of 0.9 s. Each is lit for about 6 frames,
  // which gives the 12, with 2 to spare for rounding to frames.
  for (int i = 0; i < 108; ++i) {
    h.step();
    bool on = light(m) == 1.0f;
    onFrames += on;
    flashes += on && !wasOn;
    wasOn = on;
  }
  EXPECT_EQ(flashes, 2);
  EXPECT_NEAR(onFrames, 12, 2);
  EXPECT_FLOAT_EQ(z(m), 100.0f);
  auto* horn = m.hornAudio.get();
  EXPECT_FALSE(horn->isPlaying());

  tw::Time::setTimeScale(1.0f);
  h.gameManager().mCurrentGameState = STATE::RUNNING;
  bool honked = false;
  // Sixty frames are 1 s, longer than one 0.9 s cycle, so a flash must fall within the loop.
  for (int i = 0; i < 60 && !honked; ++i) {
    h.step();
    honked = horn->isPlaying();
  }
  EXPECT_TRUE(honked);
}

}  // namespace
}  // namespace tarnwick::testing
