/*
 * Checks that an effect switches its object off once its particles are gone and can be switched on
 * again. A small effect with one particle system on the root and one on a child is built inactive;
 * each test activates it and counts frames until the root goes inactive.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "src/scenes/EffectAutoHide.h"

using namespace tarnwick;

namespace {

// An effect with two one-shot bursts of particles living 0.5 s, one of them on a child.
struct Effect {
  tw::GameObject* root;
  tw::ParticleSystem* own;
  tw::ParticleSystem* child;
};

Effect makeEffect() {
  tw::ParticleSettings burst;
  // Nothing in these tests calls play, so particles alive after switching on were not started by
  // the systems' own awake or by the test.
  burst.playOnAwake = false;
  burst.looping = false;
  burst.duration = 0.1f;
  burst.rateOverTime = 0.0f;
  burst.bursts = {{0.0f, 5}};
  burst.lifetimeMin = burst.lifetimeMax = 0.5f;
  Effect e;
  e.root = tw::GameObject::create("effect");
  e.root->setActive(false);
  e.own = &e.root->addComponent<tw::ParticleSystem>();
  e.own->settings = burst;
  e.child = &tw::GameObject::create("sparks", &e.root->transform())->addComponent<tw::ParticleSystem>();
  e.child->settings = burst;
  e.root->addComponent<EffectAutoHide>();
  return e;
}

int framesUntilHidden(tw::Engine& engine, const tw::GameObject& root) {
  for (int f = 1; f <= 120; ++f) {
    engine.frame(1.0f / 30.0f);
    if (!root.activeSelf()) return f;
  }
  return -1;
}

TEST(EffectAutoHide, SwitchesOffOnceItsParticlesHaveDiedAndPlaysAgainWhenSwitchedOn) {
  tw::Engine engine;
  Effect e = makeEffect();
  for (int round = 0; round < 2; ++round) {
    e.root->setActive(true);
    engine.frame(1.0f / 30.0f);
    EXPECT_GT(e.own->aliveCount(), 0) << round;
    EXPECT_GT(e.child->aliveCount(), 0) << round;  // a child's particles replay too
    const int frames = framesUntilHidden(engine, *e.root);
    // 0.5 s is 15 frames at 30 a second, and one has already run above, which leaves about 14. The
    // upper bound allows a few frames for noticing.
    EXPECT_GE(frames, 14) << round;  // 0.5 s of particle life
    EXPECT_LE(frames, 20) << round;
  }
}

TEST(EffectAutoHide, APartRemovedWhileItRunsIsNotWaitedFor) {
  tw::Engine engine;
  Effect e = makeEffect();
  e.root->setActive(true);
  engine.frame(1.0f / 30.0f);
  tw::GameObject::destroy(&e.child->gameObject());
  e.own->settings.lifetimeMin = e.own->settings.lifetimeMax = 0.1f;
  // With its own particles cleared, only the destroyed child could still hold the effect open;
  // waiting for it would end in -1.
  e.own->clear();
  EXPECT_GT(framesUntilHidden(engine, *e.root), 0);
}

}  // namespace
