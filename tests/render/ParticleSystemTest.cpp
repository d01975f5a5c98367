/*
 * Checks how many particles an emitter keeps alive, where they go and how they look. The emitter
 * is mostly stepped by hand, so the counts depend on simulated time alone; one test goes through
 * the engine's frames instead, to show that the time scale reaches the particles. The last test
 * needs no emitter and checks how far out a puff has to be drawn.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

#include <glm/common.hpp>

using namespace tw;

namespace {

constexpr float kStep = 1.0f / 50.0f;

// The rate is zeroed so that particles come just from what a test sets up. The 10 second lifetime
// outlasts the short runs, so unless a test shortens it, the live count equals the number emitted.
ParticleSystem& emitter(const char* name = "fx", bool playOnAwake = true) {
  GameObject* g = GameObject::create(name);
  ParticleSystem& ps = g->addComponent<ParticleSystem>();
  if (!playOnAwake) ps.stop();  // awake has already run and started it
  ps.settings.rateOverTime = 0;
  ps.settings.lifetimeMin = ps.settings.lifetimeMax = 10;
  return ps;
}

void run(ParticleSystem& ps, float seconds) {
  // Adding a half rounds to the nearest step: 0.5 s gives 25 steps even if the division lands just
  // under 25, where truncation would give 24.
  int steps = int(seconds / kStep + 0.5f);
  for (int i = 0; i < steps; ++i) ps.simulate(kStep);
}

}  // namespace

TEST(ParticleSystemTest, RateEmitsPerSecondIncludingLowRates) {
  Engine engine;
  struct Case {
    float rate, seconds;
    int expected;
  };
  // At 0.5 per second a step adds just 0.01 of a particle, so fractions must carry over between
  // steps for 2 to appear in 4 s.
  for (Case c : {Case{10, 1, 10}, Case{50, 2, 100}, Case{0.5f, 4, 2}, Case{0, 3, 0}}) {
    ParticleSystem& ps = emitter();
    ps.settings.rateOverTime = c.rate;
    ps.play();
    run(ps, c.seconds);
    EXPECT_NEAR(ps.aliveCount(), c.expected, 1) << "rate " << c.rate;
  }
}

TEST(ParticleSystemTest, BurstsFireOncePerCycle) {
  Engine engine;
  ParticleSystem& ps = emitter();
  ps.settings.duration = 1;
  ps.settings.bursts = {{0.0f, 5}, {0.5f, 3}};
  ps.play();
  // One step fires the burst at 0. The next 25 reach 0.52 s and pass the one at 0.5, giving 5 + 3;
  // another 25 reach 1.02 s, where the new cycle adds 5 for 13.
  ps.simulate(kStep);
  EXPECT_EQ(ps.aliveCount(), 5);
  run(ps, 0.5f);
  EXPECT_EQ(ps.aliveCount(), 8);
  run(ps, 0.5f);  // into the second cycle
  EXPECT_EQ(ps.aliveCount(), 13);

  // Not looping: one cycle, then it stops by itself.
  ParticleSystem& once = emitter("once");
  once.settings.looping = false;
  once.settings.duration = 1;
  once.settings.bursts = {{0.0f, 4}};
  once.play();
  run(once, 3);
  EXPECT_EQ(once.aliveCount(), 4);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_TRUE(once.isAlive());
}

TEST(ParticleSystemTest, StopLetsLiveParticlesFinish) {
  Engine engine;
  ParticleSystem& ps = emitter();
  ps.settings.rateOverTime = 20;
  ps.settings.lifetimeMin = ps.settings.lifetimeMax = 1;
  ps.play();
  run(ps, 1);
  int alive = ps.aliveCount();
  EXPECT_GE(alive, 18);
  ps.stop();
  EXPECT_FALSE(ps.isPlaying());
  run(ps, 0.5f);
  EXPECT_GT(ps.aliveCount(), 0);
  EXPECT_LT(ps.aliveCount(), alive);
  // By now 1.1 s have passed since the stop, so even the youngest particle has outlived its 1 s.
  run(ps, 0.6f);
  EXPECT_EQ(ps.aliveCount(), 0);
  EXPECT_FALSE(ps.isAlive());
  // play again starts emitting afresh; clear drops everything at once.
  ps.play();
  run(ps, 0.5f);
  EXPECT_GT(ps.aliveCount(), 0);
  ps.clear();
  EXPECT_EQ(ps.aliveCount(), 0);
}

TEST(ParticleSystemTest, MotionSizeColourAndCap) {
  Engine engine;
  ParticleSystem& ps = emitter("fx", false);
  ps.settings.speedMin = ps.settings.speedMax = 2;
  ps.settings.coneAngle = 0;
  ps.settings.radius = 0;
  ps.settings.gravity = {0, -10, 0};
  ps.settings.lifetimeMin = ps.settings.lifetimeMax = 2;
  ps.settings.sizeStart = 1;
  ps.settings.sizeEnd = 3;
  ps.settings.maxParticles = 3;
  ps.transform().setPosition({0, 5, 0});
  ps.emit(10);
  ASSERT_EQ(ps.aliveCount(), 3);
  run(ps, 1);
  const Particle& p = ps.particles()[0];
  EXPECT_NEAR(p.position.z, 2, 0.05);   // along the emitter's +z
  EXPECT_LT(p.position.y, 5 - 4);       // gravity pulled it down about 5
  EXPECT_NEAR(ps.sizeOf(p), 2, 0.05);   // halfway through its life
  EXPECT_NEAR(ps.colorOf(p).a, 0.5f, 0.02);
  EXPECT_FALSE(ps.isPlaying());         // emit works without playing
}

TEST(ParticleSystemTest, SameSeedSameParticlesAndTheGameRandomUntouched) {
  std::vector<glm::vec3> first, second;
  Random::seed(7);
  float expected = Random::value();
  for (auto* out : {&first, &second}) {
    Engine engine;
    Random::seed(7);
    ParticleSystem& ps = emitter("dust");
    ps.settings.speedMin = 0;
    ps.settings.speedMax = 3;
    ps.settings.coneAngle = 40;
    ps.emit(20);
    run(ps, 0.5f);
    for (const Particle& p : ps.particles()) out->push_back(p.position);
    // This draw must be the first value seed 7 gives, which fails if the emitter took even one
    // number from the shared generator.
    EXPECT_EQ(Random::value(), expected);
  }
  EXPECT_EQ(first, second);
}

TEST(ParticleSystemTest, UpdateFollowsTheGameClock) {
  Engine engine;
  ParticleSystem& ps = emitter();
  ps.settings.rateOverTime = 10;
  for (int i = 0; i < 60; ++i) engine.frame(1.0f / 60.0f);
  int alive = ps.aliveCount();
  EXPECT_NEAR(alive, 10, 1);
  // At scale 0 another 60 frames pass no game time, so nothing is emitted and nothing ages.
  Time::setTimeScale(0);
  for (int i = 0; i < 60; ++i) engine.frame(1.0f / 60.0f);
  EXPECT_EQ(ps.aliveCount(), alive);
  Time::setTimeScale(1);
}

// Puffs are drawn only out to where the shader would still keep a pixel: nothing it keeps may be
// cut off, and a faint puff must not be drawn at full size.
TEST(ParticleSystemTest, PuffReachCutsOnlyDiscardedPixels) {
  auto shown = [](float alpha, float d) { return alpha * (1.0f - glm::smoothstep(0.25f, 1.0f, d)) >= kEffectAlphaCut; };
  EXPECT_EQ(puffReach(0.0f), 0.0f);
  EXPECT_EQ(puffReach(kEffectAlphaCut * 0.9f), 0.0f);
  for (float alpha : {0.0041f, 0.006f, 0.02f, 0.05f, 0.18f, 0.5f, 1.0f}) {
    SCOPED_TRACE(alpha);
    float reach = puffReach(alpha);
    // The falloff is still 1 at a distance of 0.25, so an alpha above the cut must reach further
    // than that.
    ASSERT_GT(reach, 0.25f);
    ASSERT_LE(reach, 1.0f);
    for (float d = reach; d <= 1.0f; d += 0.005f) EXPECT_FALSE(shown(alpha, d)) << "cut off at " << d;
    // Tight: just inside the reach the puff still shows.
    EXPECT_TRUE(shown(alpha, reach - 0.04f));
  }
  EXPECT_LT(puffReach(0.01f), 0.7f);
}
