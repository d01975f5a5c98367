/*
 * Runs the character in a test scene and checks its lane changes, jumps, slides, falls, crashes,
 * distance and animation. A test calls a swipe callback, steps the scene frame by frame, and then
 * reads the position, the animator state, the log and `ends`, the list of finished or refused
 * moves. Fixture tests keep one scene throughout, so they clear the log or `ends` when an earlier
 * move would blur the result. The two table tests outside the fixture build a new scene for each
 * case, so a crash or lane change does not carry over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/CharacterScene.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "src/game/TutorialCanvasController.h"

using namespace tarnwick;
using tarnwick::testing::CharacterScene;
using Strings = std::vector<std::string>;

namespace {

// The length of one step(); expected distances and time tolerances are worked out from it.
constexpr float kFrame = 1.0f / 60.0f;

tw::Animator& animatorOf(CharacterMovement& r) { return *r.mCharacterAnimator; }

class Character : public ::testing::Test {
 protected:
  void SetUp() override { c = &s.runner(); }
  tw::Animator& animator() { return *c->mCharacterAnimator; }
  void settle(float seconds = 0.5f) { s.runFor(seconds); }

  CharacterScene s;
  tarnwick::testing::SpyRunner* c = nullptr;
};

TEST_F(Character, SpawnsReleasedInTheMiddleLaneAndRuns) {
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(s.state(), STATE::RUNNING);
  EXPECT_TRUE(c->DoMoveCharacter());
  EXPECT_EQ(c->IndexX(), 0);
  EXPECT_FLOAT_EQ(c->CharacterControllerInitialHeight(), 1.7f);
  settle(1.0f);
  EXPECT_GT(c->transform().position().z, 1.0f);
  EXPECT_NEAR(s.y(), 0.0f, 0.1f);
  EXPECT_EQ(c->gameObject().tag(), "character");
}

TEST_F(Character, SpeedRampsToTheCeilingAndIsCutWhenTheCeilingDrops) {
  // Fresh from the spawn: 4 units/s^2 up to 8.
  EXPECT_NEAR(c->getCurrentVelocity(), 4.0f * kFrame, 1e-4f);
  settle(1.0f);
  // The scene has already run one frame at this point, hence one second plus a frame: 4 * (1 +
  // 1/60) = 4.07.
  EXPECT_NEAR(c->getCurrentVelocity(), 4.0f * (1.0f + kFrame), 0.01f);
  settle(2.0f);
  EXPECT_FLOAT_EQ(c->getCurrentVelocity(), 8.0f);
  c->linearVelocity = 5.0f;
  // The excess speed goes in a single frame; there is no gradual braking down to a lower ceiling.
  s.step();
  EXPECT_FLOAT_EQ(c->getCurrentVelocity(), 5.0f);
}

TEST(CharacterLanes, ALaneChangeTakesLaneWidthOverLateralSpeed) {
  struct Case {
    float speed;
    float seconds;
  };
  // Lanes are 3 units apart, so 3 / 15 = 0.2 s and 3 / 0.5 = 6 s.
  for (const Case k : {Case{15.0f, 0.2f}, Case{0.5f, 6.0f}}) {
    CharacterScene scene;
    auto& r = scene.runner();
    r.horizontalSwipeVelocity = k.speed;
    r.onSwipeRight();
    EXPECT_TRUE(scene.log().contains("Turn right 1"));
    const float took = scene.timeUntil([&] { return !r.doChangeXPositon; });
    // It stops in the first frame past T.
    EXPECT_NEAR(took, k.seconds, 1.5f * kFrame) << k.speed;
    EXPECT_NEAR(scene.x(), 3.0f, 0.01f);
    EXPECT_EQ(r.ends, Strings{"right true"});
  }
}

TEST_F(Character, ASecondSwipeCarriesOnAtConstantSpeedWithOneEnd) {
  c->horizontalSwipeVelocity = 15.0f;
  c->onSwipeRight();
  s.timeUntil([&] { return !c->doChangeXPositon; });
  // Drops the "right true" of the first change, so the list below holds only what the two left
  // swipes report.
  c->ends.clear();
  c->onSwipeLeft();
  s.step(6);  // 0.1 s: halfway to the middle lane
  EXPECT_NEAR(s.x(), 1.5f, 0.01f);
  // This swipe arrives at x = 1.5 with the change to the middle still going on; the target moves
  // on to the left lane at -3 without a stop at 0.
  c->onSwipeLeft();
  float last = s.x();
  std::vector<float> steps;
  while (c->doChangeXPositon) {
    s.step();
    steps.push_back(last - s.x());
    last = s.x();
  }
  EXPECT_NEAR(s.x(), -3.0f, 1e-3f);
  // The last step is left out because it ends at the lane and may be shorter than the 15 / 60 =
  // 0.25 units of a full frame.
  for (size_t i = 0; i + 1 < steps.size(); ++i) EXPECT_NEAR(steps[i], 15.0f * kFrame, 1e-3f) << i;
  // One report for two swipes: the change that was overtaken does not report an end of its own.
  EXPECT_EQ(c->ends, Strings{"left true"});
  EXPECT_EQ(c->IndexX(), -1);
}

TEST_F(Character, AnOuterLaneRefusesTheSwipeButClosesTheTutorialHint) {
  // The scene's tutorial overlay, frozen on a hint.
  tw::GameObject* canvas = tw::GameObject::findWithTag("tutorial_canvas");
  ASSERT_NE(canvas, nullptr);
  tw::Animator& hint = *canvas->getComponent<TutorialCanvasController>()->tutorialCanvasAnimator;
  hint.play("swipe_left");

  c->horizontalSwipeVelocity = 15.0f;
  c->onSwipeLeft();
  s.timeUntil([&] { return !c->doChangeXPositon; });
  // The hint is shown again and time frozen only after the runner has reached the outer lane, so
  // the IDLE state and the time scale of 1 below come from the refused swipe and not from the
  // accepted one. Freezing earlier would have kept the first change from finishing.
  hint.play("swipe_left");
  tw::Time::setTimeScale(0.0f);
  s.log().clear();
  c->onSwipeLeft();
  EXPECT_EQ(c->IndexX(), -1);
  EXPECT_FALSE(c->doChangeXPositon);
  EXPECT_FALSE(s.log().containsSubstring("Turn left"));
  EXPECT_EQ(hint.currentStateName(), "IDLE");
  EXPECT_EQ(tw::Time::timeScale(), 1.0f);
}

TEST_F(Character, AnObstructedChangeBouncesBackAndReportsTwice) {
  // A wall along the right lane, beside the runner.
  s.box("wall", 3.0f, 40.0f, {3.0f, 3.0f, 100.0f});
  c->horizontalSwipeVelocity = 15.0f;
  settle(0.2f);
  c->onSwipeRight();
  s.timeUntil([&] { return !c->ends.empty(); }, 1.0f);
  EXPECT_EQ(c->ends, Strings{"right false"});
  // The lane index is back at 0 as soon as the bump is reported, while the body is still on its
  // way back; doChangeXPositon stays set until it arrives.
  EXPECT_EQ(c->IndexX(), 0);
  EXPECT_TRUE(s.log().contains("Reset character position"));
  EXPECT_TRUE(c->characterHitStarHead->activeSelf());
  s.timeUntil([&] { return !c->doChangeXPositon; }, 1.0f);
  EXPECT_EQ(c->ends, (Strings{"right false", "right true"}));
  EXPECT_NEAR(s.x(), 0.0f, 1e-3f);
  EXPECT_EQ(s.state(), STATE::RUNNING);  // a side bump never ends the run
  s.runFor(2.0f);
  EXPECT_FALSE(c->characterHitStarHead->activeSelf());
}

TEST_F(Character, AnInterruptedChangeWhoseReturnIsBlockedHeadsOnToTheLaneItWasEntering) {
  s.box("wall_left", -3.0f, 40.0f, {3.0f, 3.0f, 100.0f});
  c->horizontalSwipeVelocity = 15.0f;
  settle(0.2f);
  c->onSwipeRight();
  // Six frames at 15 units/s cover 1.5 of the 3 units, so the left swipe comes halfway through the
  // change.
  s.step(6);
  c->onSwipeLeft();  // back to the middle, then into the wall on the left
  s.timeUntil([&] { return !c->doChangeXPositon; }, 2.0f);
  EXPECT_NEAR(s.x(), 0.0f, 1e-3f);
  // The reports checked below belong to the next swipe alone, which starts from the middle and
  // meets the wall.
  c->ends.clear();
  c->onSwipeLeft();
  s.timeUntil([&] { return !c->doChangeXPositon; }, 2.0f);
  EXPECT_EQ(c->ends, (Strings{"left false", "left true"}));
  EXPECT_NEAR(s.x(), 0.0f, 1e-3f);
}

TEST_F(Character, TheJumpFollowsItsCurveOnceWithoutADoubleJump) {
  settle(0.5f);
  const float ground = s.y();
  c->onSwipeUp();
  EXPECT_TRUE(c->IsJumping());
  float top = ground;
  bool windShown = false;
  int frames = 0;
  // The frame limit ends the loop if the jump never lands; the duration check after it then fails
  // instead of the test hanging.
  while (c->IsJumping() && frames < 200) {
    s.step();
    ++frames;
    top = std::max(top, s.y());
    windShown = windShown || c->windLineJumpEffect->activeSelf();
    if (frames == 10) c->onSwipeUp();  // ignored
    // A jump of 0.7 s is 42 frames, so the comparison with the curve stops shortly before landing.
    if (frames < 40 && c->IsJumping()) {
      // The curve gives a share of the 2.1 unit jump height, held between 0 and 1, on top of the
      // height at take-off. A share of 0.5 puts him 1.05 above the ground.
      const float expected = ground + 2.1f * std::clamp(c->yMotionCurveJump.evaluate(c->elapsedTimeY), 0.0f, 1.0f);
      EXPECT_NEAR(s.y(), expected, 1e-3f) << frames;
    }
  }
  EXPECT_NEAR(frames * kFrame, 0.7f, 2 * kFrame);
  EXPECT_NEAR(top, ground + 2.1f, 0.05f);
  EXPECT_NEAR(s.y(), ground, 0.01f);
  EXPECT_TRUE(windShown);
  // The second swipe at frame 10 left no log entry, which shows it was refused and not merely
  // without effect on the height.
  EXPECT_EQ(s.log().count("Turn up 1"), 1);
  EXPECT_EQ(c->indexY, 0);
  // 0.7 + 0.4 = 1.1 s after take-off, past the one-second mark at which the move is reported;
  // landing alone does not have to bring the report.
  s.runFor(0.4f);
  EXPECT_EQ(c->ends, Strings{"up true"});  // one second after take-off
  EXPECT_FALSE(c->windLineJumpEffect->activeSelf());
}

TEST_F(Character, ASlideDuringAJumpLowersTheCapsuleInMidAir) {
  settle(0.3f);
  auto& cc = *c->mCharacterController;
  c->onSwipeUp();
  s.step(10);
  // Ten frames is about 0.17 s into the 0.7 s jump, so he is still well above the road when the
  // capsule shrinks.
  c->onSwipeDown();
  EXPECT_EQ(c->indexY, -1);
  EXPECT_FLOAT_EQ(cc.height, 0.5f);
  EXPECT_GT(s.y(), 0.5f);
  s.timeUntil([&] { return !c->IsJumping(); }, 2.0f);
  EXPECT_EQ(c->indexY, 0);
}

TEST_F(Character, OverlappingSlidesAreRestoredByTheFirstTimer) {
  auto& cc = *c->mCharacterController;
  c->onSwipeDown();
  EXPECT_FLOAT_EQ(cc.height, 0.5f);
  // The centre has to move together with the height: 1.7 centred at 0.85 stands on the character's
  // origin, and 0.5 centred at 0.3 stays close to it. Changing the height alone would leave the
  // small capsule hanging in the air.
  EXPECT_EQ(cc.center, glm::vec3(0.0f, 0.3f, 0.0f));
  s.runFor(0.6f);
  c->onSwipeDown();
  // The second slide starts at 0.6 s. This check falls at 0.98 s and the next at 1.03 s, on either
  // side of the first slide's end; by then the second has run only 0.43 s, yet the capsule is
  // restored.
  s.runFor(0.38f);
  EXPECT_FLOAT_EQ(cc.height, 0.5f);
  s.runFor(0.05f);  // the first slide's second is over
  EXPECT_FLOAT_EQ(cc.height, 1.7f);
  EXPECT_EQ(cc.center, glm::vec3(0.0f, 0.85f, 0.0f));
  EXPECT_EQ(c->ends, Strings{"down true"});
  // At 1.63 s the second slide's own second, due at 1.6 s, is over as well. It reports its end and
  // leaves the height as it is.
  s.runFor(0.6f);
  EXPECT_EQ(c->ends, (Strings{"down true", "down true"}));
  EXPECT_FLOAT_EQ(cc.height, 1.7f);
}

TEST_F(Character, TheSlideLastsASecondOfGameTimeWhateverTheClockRate) {
  // Slow motion stretches it and a pause holds it: the capsule comes back after one game second,
  // though more than a second of frames has passed by then.
  auto& cc = *c->mCharacterController;
  for (float scale : {0.5f, 0.0f}) {
    settle(1.2f);  // any earlier slide is over
    tw::Time::setTimeScale(1.0f);
    c->onSwipeDown();
    const float began = tw::Time::time();
    s.runFor(0.5f);
    tw::Time::setTimeScale(scale);
    s.step(40);  // two thirds of a second of frames
    tw::Time::setTimeScale(1.0f);
    // Works out what is left of the slide from the game clock. At half speed the 40 frames add
    // 0.33 s to the first 0.5 s, leaving 0.17 s; at scale 0 they add nothing, leaving 0.5 s. The
    // checks then fall 0.05 s before and after the end.
    const float left = CharacterBasicController::kSlideTime - (tw::Time::time() - began);
    EXPECT_FLOAT_EQ(cc.height, 0.5f) << "time scale " << scale;
    s.runFor(left - 0.05f);
    EXPECT_FLOAT_EQ(cc.height, 0.5f) << "time scale " << scale;
    s.runFor(0.1f);
    EXPECT_FLOAT_EQ(cc.height, 1.7f) << "time scale " << scale;
  }
}

TEST_F(Character, OnlyTheDustySlidesSwitchTheDustOn) {
  tw::GameObject& dust = c->mSlideEffectParticleSystem->gameObject();
  int dusty = 0, clean = 0;
  // The slide clip varies from call to call, so the test tries forty times and then requires both
  // kinds to have come up. The dust is switched off before each try, so its state afterwards comes
  // from that call.
  for (int i = 0; i < 40; ++i) {
    dust.setActive(false);
    c->onSwipeDownStart();
    const std::string state = animator().currentStateName();
    if (state == "slide_2") {
      EXPECT_FALSE(dust.activeSelf());
      ++clean;
    } else {
      EXPECT_TRUE(state == "slide" || state == "slide_1") << state;
      EXPECT_TRUE(dust.activeSelf());
      ++dusty;
    }
    animator().play("running");
  }
  EXPECT_GT(dusty, 0);
  EXPECT_GT(clean, 0);
}

TEST_F(Character, TheDustStopsAtTheClipEndAndPutsItselfAway) {
  tw::GameObject& dust = c->mSlideEffectParticleSystem->gameObject();
  // Not every slide raises dust, so this repeats until one does. The 1.2 s wait lets a slide
  // without dust end before the next starts.
  for (int i = 0; i < 20 && !dust.activeSelf(); ++i) {
    c->onSwipeDown();
    if (!dust.activeSelf()) s.runFor(1.2f);
  }
  ASSERT_TRUE(dust.activeSelf());
  // Removes "Slide end" entries of earlier attempts, which would satisfy the wait below at once.
  s.log().clear();
  s.runFor(0.3f);
  EXPECT_TRUE(c->mSlideEffectParticleSystem->isPlaying());
  EXPECT_GT(c->mSlideEffectParticleSystem->aliveCount(), 0);
  s.timeUntil([&] { return s.log().contains("Slide end"); }, 2.0f);
  EXPECT_FALSE(c->mSlideEffectParticleSystem->isPlaying());
  // Emission stops with the clip, but the object stays a little longer so that the dust already in
  // the air can fade.
  s.runFor(1.0f);
  EXPECT_FALSE(dust.activeSelf());
}

TEST_F(Character, FreeFallIsConstantAndLandsBackInTheRun) {
  settle(0.3f);
  c->transform().setPosition(c->transform().position() + glm::vec3(0.0f, 3.0f, 0.0f));
  s.step(2);
  EXPECT_EQ(animator().currentStateName(), "freefall_jump");
  const float y0 = s.y();
  s.step();
  // The fall has a fixed speed of 9 units/s and does not accelerate: 9 / 60 = 0.15 units in each
  // frame.
  EXPECT_NEAR(y0 - s.y(), 9.0f * kFrame, 1e-3f);
  s.timeUntil([&] { return animator().currentStateName() == "running"; }, 2.0f);
  // It stops falling within 0.2 of the road, as the ground rule says.
  EXPECT_LE(c->getCharacterDistanceFromGround(), 0.2f);
  EXPECT_LT(s.y(), 0.3f);
  EXPECT_EQ(c->gravity, glm::vec3(0.0f));
  EXPECT_EQ(animator().currentStateName(), "running");
}

TEST_F(Character, WithNoRoadWithinTenUnitsTheCharacterCountsAsGrounded) {
  settle(0.3f);
  // Three units up, as in the previous test, he falls; at twelve the road is out of reach of the
  // ground check, so he keeps his height and gravity stays zero.
  const float y0 = s.y() + 12.0f;
  c->transform().setPosition(c->transform().position() + glm::vec3(0.0f, 12.0f, 0.0f));
  s.runFor(1.0f);
  EXPECT_NEAR(s.y(), y0, 1e-3f);
  EXPECT_EQ(c->gravity, glm::vec3(0.0f));
}

TEST_F(Character, AGroundedFrameLeavesATurnAlone) {
  // At 3 units/s the change lasts a whole second, so the turn is still in progress three frames
  // later. The grounded check runs meanwhile and must not put "running" in its place.
  c->horizontalSwipeVelocity = 3.0f;
  c->onSwipeLeft();
  s.step(3);
  EXPECT_EQ(animator().currentStateName(), "left_turn");
}

TEST(CharacterHits, FrontHitsEndTheRunUnlessTheHammerIsInForce) {
  struct Case {
    POWER power;
    float height;
    const char* hitState;  // "" when the obstacle is smashed
  };
  const std::vector<Case> cases = {
      {POWER::NONE, 0.9f, "hit_from_front_low"},
      {POWER::NONE, 3.0f, "hit_from_front_heigh"},
      {POWER::MAGNET, 3.0f, "hit_from_front_heigh"},
      {POWER::BOOST, 0.9f, "hit_from_front_low"},
      {POWER::HAMMER, 3.0f, ""},
  };
  for (const Case& k : cases) {
    CharacterScene scene;
    auto& r = scene.runner();
    tw::GameObject* wall = scene.box("wall", 0.0f, 12.0f, {2.6f, k.height, 1.0f});
    // Sets the power directly, without a pickup, so no timer can end it before the wall is
    // reached.
    r.characterCurrentPower = k.power;
    // Ends on a crash or on the wall's disappearance, whichever the case brings. The ramp to 8
    // units/s covers 8 units in two seconds and the rest takes about half a second, so five
    // seconds are ample.
    scene.timeUntil([&] { return scene.state() != STATE::RUNNING || !tw::GameObject::find("wall"); }, 5.0f);
    if (*k.hitState) {
      EXPECT_EQ(scene.state(), STATE::GAME_OVER) << static_cast<int>(k.power);
      EXPECT_EQ(animatorOf(r).currentStateName(), k.hitState);
      // The impact bursts where he hit.
      scene.step(2);
      ASSERT_TRUE(r.crashEffect);
      EXPECT_TRUE(r.crashEffect->activeSelf());
      EXPECT_GT(r.crashEffect->getComponent<tw::ParticleSystem>()->aliveCount(), 20);
      const float z = r.transform().position().z;
      scene.runFor(1.0f);
      EXPECT_FLOAT_EQ(r.transform().position().z, z);  // stands where it hit
      EXPECT_TRUE(scene.log().containsSubstring("CC Collided with  wall "));
    } else {
      (void)wall;
      EXPECT_EQ(scene.state(), STATE::RUNNING);
      EXPECT_EQ(tw::GameObject::find("wall"), nullptr);
      EXPECT_FALSE(r.crashEffect->activeSelf());
      tw::GameObject* smash = tw::GameObject::find("hammer_smash_effect");
      ASSERT_NE(smash, nullptr);
      // The smash effect appears at the wall's own distance, z = 12, and not where the runner
      // stands.
      EXPECT_NEAR(smash->transform().position().y, 0.5f, 1e-4f);
      EXPECT_NEAR(smash->transform().position().z, 12.0f, 1e-4f);
      const float z = r.transform().position().z;
      scene.runFor(0.5f);
      EXPECT_GT(r.transform().position().z, z + 1.0f);  // and runs on
    }
  }
}

TEST_F(Character, WhenStoppedOnlyTheMovingTestRuns) {
  settle(0.5f);
  EXPECT_GT(c->movingFrames, 20);
  for (STATE st : {STATE::PAUSED, STATE::GAME_OVER, STATE::MAIN_MENU}) {
    s.gm().mCurrentGameState = st;
    s.step();  // the frame in which the last move is still seen
    const glm::vec3 at = c->transform().position();
    c->onSwipeRight();
    // The counters are reset after the frame that still saw movement, so the thirty steps must
    // yield exactly thirty stopped frames and no moving one.
    c->movingFrames = c->stoppedFrames = 0;
    s.step(30);
    EXPECT_EQ(c->transform().position(), at);
    EXPECT_EQ(c->movingFrames, 0);
    EXPECT_EQ(c->stoppedFrames, 30);
    // Undoes whatever the swipe set while stopped, so the next state starts in the middle lane
    // with no change pending.
    c->doChangeXPositon = false;
    c->indexX = 0;
  }
}

TEST_F(Character, GroundAlignmentPitchesTheModelAlongTheSurface) {
  settle(0.3f);
  const glm::vec3 at = c->transform().position();
  tw::Transform& model = *c->transform().child(0);
  for (float slope : {0.0f, 15.0f, 30.0f}) {
    // A slab under the feet whose top rises along +z at `slope` degrees.
    tw::GameObject* slab = s.box("slab", at.x, at.z, {2.0f, 0.2f, 4.0f}, at.y - 0.25f);
    // Turning by a negative angle about x raises the far end. The slab's centre lies 0.25 below
    // the feet and it is 0.2 thick, so when flat its top is 0.15 below them.
    slab->transform().setLocalEulerAngles({-slope, 0.0f, 0.0f});
    s.gm().mCurrentGameState = STATE::PAUSED;  // nothing moves while we look
    s.step();
    c->alignObjectWithGround(1.0f);
    const float r = glm::radians(slope);
    // The forward direction must lie along the slope: at 30 degrees it is (0, 0.5, 0.87).
    EXPECT_NEAR(glm::distance(model.forward(), glm::vec3(0.0f, std::sin(r), std::cos(r))), 0.0f, 1e-3f) << slope;
    tw::GameObject::destroy(slab);
    // Lets the destroyed slab leave the scene before the next one is placed in the same spot.
    s.step();
  }
}

TEST_F(Character, TheDistanceCountsSidewaysToo) {
  // With both the speed and its ceiling at zero there is no forward movement, so the 3 units
  // measured are the lane change alone.
  c->linearVelocity = 0.0f;
  c->currentVelocity = 0.0f;
  c->horizontalSwipeVelocity = 15.0f;
  c->onSwipeRight();
  s.runFor(0.5f);
  EXPECT_NEAR(c->getCharacterZDisplaceMentFromGameStart(), 3.0f, 0.03f);
  EXPECT_EQ(s.level().getGameStat().score, 2);  // 1.5 rounds to 2
}

TEST_F(Character, TheSpeedParameterIsTheClampedShareOfTheCeiling) {
  c->linearVelocity = 12.0f;
  struct Case {
    float v, want;
  };
  // The share is held between 0.5 and 1: 3 / 12 = 0.25 is raised to 0.5, 9 / 12 = 0.75 passes
  // unchanged, and standing still also gives 0.5.
  for (const Case k : {Case{3.0f, 0.5f}, Case{9.0f, 0.75f}, Case{12.0f, 1.0f}, Case{0.0f, 0.5f}}) {
    c->currentVelocity = k.v;
    c->onUpdate();
    EXPECT_FLOAT_EQ(animator().getFloat("speed_running"), k.want) << k.v;
  }
}

TEST_F(Character, ClipEndsReachTheRunnerThroughTheRelay) {
  c->onSwipeUp();
  // The waits run just past the moves, 0.8 s for the 0.7 s jump and 1.1 s for the one-second
  // slide.
  s.runFor(0.8f);
  EXPECT_TRUE(s.log().contains("jump end"));
  c->onSwipeDown();
  s.runFor(1.1f);
  EXPECT_TRUE(s.log().contains("Slide end"));
}

}  // namespace
