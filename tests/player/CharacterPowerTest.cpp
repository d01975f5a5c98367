/*
 * Gives the runner power pickups and checks the current power, the objects shown with it, the
 * speed ceiling, the boost trail and the candy count as time passes. A test hands a pickup over
 * with pick() or lets the runner meet one on the road, then advances the scene to just past a
 * timer's end. A power lasts ten seconds from its own pickup, so the waits in a test have to be
 * added up from that pickup.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "support/CharacterScene.h"

using namespace tarnwick;
using tarnwick::testing::CharacterScene;

namespace {

class Power : public ::testing::Test {
 protected:
  void SetUp() override {
    c = &s.runner();
    // From a standing start the ramp of 4 units/s^2 needs two seconds to reach 8; the boost tests
    // rely on starting at that speed.
    s.runFor(3.0f);  // at the ceiling of 8
  }
  // Hands a pickup to the character as a trigger entry would, at game time `at` from now.
  void pick(const std::string& tag, float at = 0.0f) {
    // The wait comes before the pickup is made, so `at` counts from the end of the previous step
    // of the test.
    if (at > 0.0f) s.runFor(at);
    c->onTriggerEnter(*s.pickup(tag));
  }
  bool shown(const tw::Ref<tw::GameObject>& o) { return o && o->activeSelf(); }

  CharacterScene s;
  tarnwick::testing::SpyRunner* c = nullptr;
};

TEST_F(Power, APickupTakesEffectAndIsRemoved) {
  for (const char* tag : {"magnet", "hammer", "boost"}) {
    tw::Collider* p = s.pickup(tag);
    // The name is copied first because the object behind p is expected to be gone when it is
    // looked up.
    const std::string name = p->gameObject().name();
    c->onTriggerEnter(*p);
    s.step();
    EXPECT_EQ(tw::GameObject::find(name), nullptr) << tag;
  }
  EXPECT_EQ(c->characterCurrentPower, POWER::BOOST);
}

TEST_F(Power, RunningThroughAPickupTakesIt) {
  tw::Collider* p = s.pickup("hammer");
  const glm::vec3 at = c->transform().position();
  // Six units at 8 units/s take 0.75 s, so the 1.5 s run passes well through the pickup.
  p->gameObject().transform().setPosition({at.x, 0.5f, at.z + 6.0f});
  s.runFor(1.5f);
  EXPECT_EQ(c->characterCurrentPower, POWER::HAMMER);
  EXPECT_EQ(tw::GameObject::find("hammer_pickup"), nullptr);
  EXPECT_TRUE(shown(c->hammerGameobject));
}

TEST_F(Power, OtherTriggersAreLeftAlone) {
  tw::Collider* candy = s.pickup("candy");
  c->onTriggerEnter(*candy);
  s.step();
  EXPECT_NE(tw::GameObject::find("candy_pickup"), nullptr);
  EXPECT_EQ(c->characterCurrentPower, POWER::NONE);
}

TEST_F(Power, AMagnetThenAHammerEachKeepTheirOwnTimer) {
  pick("magnet");
  EXPECT_TRUE(shown(c->magnetGameobject));
  pick("hammer", 4.0f);
  EXPECT_EQ(c->characterCurrentPower, POWER::HAMMER);
  EXPECT_TRUE(shown(c->magnetGameobject));
  EXPECT_TRUE(shown(c->hammerGameobject));
  s.runFor(6.05f);  // 10 s after the magnet
  EXPECT_FALSE(shown(c->magnetGameobject));
  // The magnet's timer must not clear a power that came later: only 6.05 s of the hammer have
  // passed.
  EXPECT_EQ(c->characterCurrentPower, POWER::HAMMER);
  s.runFor(4.0f);  // 10 s after the hammer
  EXPECT_FALSE(shown(c->hammerGameobject));
  EXPECT_EQ(c->characterCurrentPower, POWER::NONE);
}

TEST_F(Power, TheSamePowerTwiceEndsTenSecondsAfterTheFirst) {
  pick("hammer");
  pick("hammer", 5.0f);
  // 5 + 5.05 = 10.05 s after the first pickup the power ends, although the second is only 5.05 s
  // old.
  s.runFor(5.05f);
  EXPECT_EQ(c->characterCurrentPower, POWER::NONE);
  EXPECT_FALSE(shown(c->hammerGameobject));
}

TEST_F(Power, BoostsRaiseTheCeilingFromTheSpeedAtPickupAndRestoreIt) {
  ASSERT_FLOAT_EQ(c->getCurrentVelocity(), 8.0f);
  pick("boost");
  EXPECT_FLOAT_EQ(c->linearVelocity, 10.0f);
  s.runFor(5.0f);
  EXPECT_FLOAT_EQ(c->getCurrentVelocity(), 10.0f);
  pick("boost");
  // Each boost sets the ceiling to the speed at pickup plus 2: 8 gives 10, then 10 gives 12. Both
  // timers then leave it at 10, so the run does not return to 8.
  EXPECT_FLOAT_EQ(c->linearVelocity, 12.0f);
  s.runFor(5.05f);  // the first timer
  EXPECT_FLOAT_EQ(c->linearVelocity, 10.0f);
  EXPECT_FLOAT_EQ(c->getCurrentVelocity(), 10.0f);
  s.runFor(5.0f);  // the second
  EXPECT_FLOAT_EQ(c->linearVelocity, 10.0f);
  EXPECT_EQ(c->characterCurrentPower, POWER::NONE);
}

TEST_F(Power, TheBoostTrailRunsFromTheFirstBoostToTheEndOfTheLast) {
  ASSERT_TRUE(c->boostTrail);
  EXPECT_FALSE(c->boostTrail->isPlaying());
  pick("boost");
  s.step(10);
  EXPECT_TRUE(c->boostTrail->isPlaying());
  EXPECT_GT(c->boostTrail->aliveCount(), 5);
  pick("boost", 5.0f);
  // The first timer's end must not stop the trail while a later boost still runs.
  s.runFor(5.05f);  // the first boost is over, the second still on
  EXPECT_TRUE(c->boostTrail->isPlaying());
  s.runFor(5.0f);
  EXPECT_FALSE(c->boostTrail->isPlaying());
  s.runFor(1.0f);
  EXPECT_EQ(c->boostTrail->aliveCount(), 0);  // the last streaks have faded
}

TEST_F(Power, ABoostCountsEveryCandyTwiceUntilAnotherPowerReplacesIt) {
  GameStats& record = s.level().getGameStat();
  s.level().onNewCandyAcquired(nullptr);
  EXPECT_EQ(record.candyCount, 1);
  pick("boost");
  s.runFor(2.5f);  // out of the streak window
  s.level().onNewCandyAcquired(nullptr);
  EXPECT_EQ(record.candyCount, 3);
  pick("magnet", 0.5f);
  // The magnet is now the current power, so this candy counts once: 3 + 1 = 4.
  s.runFor(2.5f);
  s.level().onNewCandyAcquired(nullptr);
  EXPECT_EQ(record.candyCount, 4);
  EXPECT_FLOAT_EQ(c->linearVelocity, 10.0f);  // the boost's ceiling stays until its own timer
  // 2.5 + 0.5 + 2.5 + 4.6 = 10.1 s after the boost, its timer lowers the ceiling from 10 to 8.
  s.runFor(4.6f);
  EXPECT_FLOAT_EQ(c->linearVelocity, 8.0f);
  EXPECT_EQ(s.gm().getTotalCandyCount(), 4);
}

TEST_F(Power, TimersStandStillWhilePaused) {
  pick("magnet");
  s.level().onPauseGame();
  // Twice the length of a power, so a timer that ran on during the pause would have ended it.
  s.advance(20.0f);
  EXPECT_EQ(c->characterCurrentPower, POWER::MAGNET);
  s.level().onResumeGame();
  s.runFor(10.05f);
  EXPECT_EQ(c->characterCurrentPower, POWER::NONE);
}

TEST_F(Power, WithTheHammerASideBumpStillBouncesBack) {
  pick("hammer");
  const float z = c->transform().position().z;
  tw::GameObject* wall = s.box("wall", 3.0f, z + 30.0f, {3.0f, 3.0f, 80.0f});
  c->horizontalSwipeVelocity = 15.0f;
  c->onSwipeRight();
  s.runFor(0.5f);
  // The first entry is the refused change, the second the finished return to the old lane; the
  // hammer does not smash what is hit from the side.
  EXPECT_EQ(c->ends, (std::vector<std::string>{"right false", "right true"}));
  EXPECT_NE(tw::GameObject::find("wall"), nullptr);
  (void)wall;
}

}  // namespace
