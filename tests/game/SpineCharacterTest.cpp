/*
 * Plays a character scene and checks what a crash, a revive, a pause and the runner's speed do to
 * obstacles, game state, music, camera and vibration. Crashes are not provoked by collisions: the
 * tests call the level's handlers or set the state themselves, then let time run and read the
 * scene objects or the log. A new CharacterScene is built for each test, and for each pass of the
 * vibration loop, so no run state is carried over.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "src/player/CameraFraming.h"

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/services/CameraShaker.h"
#include "engine/services/Haptics.h"
#include "src/player/FollowCamera.h"
#include "support/CharacterScene.h"

using namespace tarnwick;
using tarnwick::testing::CharacterScene;

namespace {

TEST(SpineWithCharacter, ReviveClearsWhatIsCloserThanFiftyUnits) {
  CharacterScene s;
  s.runFor(1.0f);
  const glm::vec3 at = s.runner().transform().position();
  struct Case {
    const char* name;
    glm::vec3 offset;
    bool stays;
  };
  // Distance is straight-line and the limit is strict. "side" lies at (30, 0, 40), exactly 50 away
  // since 30² + 40² = 50², so it stays although each single axis is under 50. "behind" shows that
  // obstacles already passed are cleared too.
  const std::vector<Case> cases = {
      {"near", {0, 0, 20}, false},   {"behind", {0, 0, -10}, false}, {"edge", {0, 0, 49.9f}, false},
      {"fifty", {0, 0, 50}, true},   {"far", {0, 0, 80}, true},      {"side", {30, 0, 40}, true},
  };
  for (const Case& c : cases) {
    tw::GameObject* o = tw::GameObject::create(c.name, &s.obstacles().transform());
    o->transform().setPosition(at + c.offset);
  }
  s.runner().DoMoveCharacter(false);  // hold still while checking distances
  s.level().onGameOver();
  s.level().onReviveGame();
  for (const Case& c : cases) {
    // The lookup goes through the parent's transform because it must also return children that
    // have been switched off.
    tw::GameObject* o = s.obstacles().transform().find(c.name) ? &s.obstacles().transform().find(c.name)->gameObject()
                                                                  : nullptr;
    ASSERT_NE(o, nullptr) << c.name;  // hidden, never destroyed
    EXPECT_EQ(o->activeSelf(), c.stays) << c.name;
    EXPECT_EQ(s.log().contains(std::string("Deactivate ") + c.name), !c.stays) << c.name;
  }
}

TEST(SpineWithCharacter, OneRevivePerRunThenTheCrashIsFinal) {
  CharacterScene s;
  s.runFor(1.0f);
  s.level().onGameOver();
  EXPECT_EQ(s.state(), STATE::GAME_OVER);
  s.level().onReviveGame();
  EXPECT_EQ(s.state(), STATE::RUNNING);
  EXPECT_TRUE(s.log().contains("Revive character"));
  // The revive counts as used only when its slow motion ends, so without this wait hasRevived
  // would still be false at the assertion.
  s.runFor(1.25f);
  ASSERT_TRUE(s.level().getGameStat().hasRevived);
  // The second crash goes to the game-over path; the state stays GAME_OVER.
  s.level().onGameOver();
  // Leaves time for a delayed change to show: nothing may put the state back to RUNNING or leave
  // the clock slowed.
  s.runFor(1.5f);
  EXPECT_EQ(s.state(), STATE::GAME_OVER);
  EXPECT_EQ(tw::Time::timeScale(), 1.0f);
}

TEST(SpineWithCharacter, TheMusicFollowsTheSpeedOncePerSecond) {
  CharacterScene s;
  tw::AudioSource& music = *s.level().backGroundMusicAudioSource;
  auto& r = s.runner();
  struct Case {
    float ceiling;
    float pitch;
  };
  // The expected pitch is 0.3 + 0.95 * speed / 11: speed 11 gives 1.25 and 9.5 gives about 1.12.
  // Speed 8 would give 0.991, but 1.0 is expected there. Going from 11 to 9.5 also shows that the
  // pitch comes down again.
  for (const Case c : {Case{8.0f, 1.0f}, Case{11.0f, 1.25f}, Case{9.5f, 0.3f + 0.95f * 9.5f / 11.0f}}) {
    r.linearVelocity = c.ceiling;
    s.runFor(3.0f);
    // Pitch is updated once a second, so this extra stretch holds at least one update after the
    // new speed has been in force.
    s.runFor(1.1f);
    EXPECT_NEAR(music.pitch, c.pitch, 1e-4f) << c.ceiling;
  }
  EXPECT_TRUE(s.log().contains("Update pitch : 1.25"));
  // Paused: no pitch updates at all.
  s.level().onPauseGame();
  // Cleared after the pause so that updates logged while running do not count.
  s.log().clear();
  s.advance(3.0f);
  EXPECT_FALSE(s.log().containsSubstring("Update pitch"));
}

TEST(SpineWithCharacter, TheCameraKeepsItsAuthoredOffsetAndStopsAfterAHit) {
  CharacterScene s;
  tw::GameObject* cam = tw::GameObject::findWithTag("MainCamera");
  FollowCamera& follow = *cam->getComponent<FollowCamera>();
  const glm::vec3 offset = follow.cameraOffset;
  // As framed for the window, less the few centimetres the capsule settles by in its first frame.
  const Framing framed = CameraFraming::forAspect(tw::Screen::aspect());
  EXPECT_NEAR(offset.y, framed.offset.y, 0.1f);
  EXPECT_NEAR(offset.z, framed.offset.z, 0.05f);
  s.runFor(3.0f);
  EXPECT_EQ(follow.cameraOffset, offset);
  const glm::vec3 target = s.runner().transform().position() + offset;
  // The camera trails its target, so only closeness is checked, not equality.
  EXPECT_LT(glm::distance(cam->transform().position(), target), 3.0f);
  // Set by hand because onGameOver would also start a camera shake, which could upset the exact
  // comparison below.
  s.gm().mCurrentGameState = STATE::GAME_OVER;
  const glm::vec3 stopped = cam->transform().position();
  s.runFor(1.0f);
  EXPECT_EQ(cam->transform().position(), stopped);
}

}  // namespace

namespace {

struct CountingHaptics : tw::Haptics {
  // Points at the test's own counter, which must outlive this object, as setShared takes over
  // ownership of it.
  int* count;
  explicit CountingHaptics(int* c) : count(c) {}
  bool vibrate() override {
    ++*count;
    return true;
  }
};

TEST(SpineWithCharacter, ACrashShakesTheCameraAndVibratesOnlyWhenEnabled) {
  for (bool vibration : {true, false}) {
    int vibrations = 0;
    tw::Haptics::setShared(std::make_unique<CountingHaptics>(&vibrations));
    CharacterScene s;
    s.gm().setVibrationONOFF(vibration);
    s.level().onGameOver();
    EXPECT_EQ(vibrations, vibration ? 1 : 0);
    ASSERT_NE(tw::CameraShaker::instance(), nullptr);
    // Expected in both passes: the vibration setting does not affect the shake.
    EXPECT_EQ(tw::CameraShaker::instance()->activeShakes(), 1u);
    // Replaced before vibrations goes out of scope, because the installed object still points at
    // it.
    tw::Haptics::setShared(nullptr);
  }
}

}  // namespace
