/*
 * Loads the game scene, steps it frame by frame and checks when each part of the opening sequence
 * first shows, in game time counted from the end of the run's first frame. The fixture keeps
 * pointers into the scene; steps() turns them into timed predicates and watch() stamps each one.
 * Two tests compare the stamps with the controller's own delays, with and without a freeze. The
 * others follow the bus until it is gone and run a second controller that has no props.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/GameHarness.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/WorldText.h"
#include "src/game/GameManager.h"
#include "src/game/GameStartController.h"
#include "src/game/LevelManager.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/scenes/GameSetup.h"
#include "src/track/SchoolBusController.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;

namespace {

// The game scene as a run opens it, with the start sequence and no obstacles.
class StartSequence : public ::testing::Test {
 protected:
  // The options are copied before they are replaced because they outlive the test; TearDown() puts
  // them back. The null checks are ASSERTs, so no test body runs without a start controller or a
  // bus.
  void SetUp() override {
    h.registerGame();
    saved = gameSceneOptions();
    gameSceneOptions() = GameSceneOptions{false, false};
    h.loadScene(1);
    h.step();  // the run starts in its first frame
    started = tw::Time::time();
    level = tw::GameObject::findWithTag("MainCamera")->getComponent<LevelManager>();
    sequence = level->mGameStartController.get();
    ASSERT_NE(sequence, nullptr);
    bus = sequence->mSchoolBusController.get();
    ASSERT_NE(bus, nullptr);
  }
  void TearDown() override { gameSceneOptions() = saved; }

  STATE state() const { return GameManager::instance->mCurrentGameState; }
  CharacterBasicController* child() const { return level->mCharacterSpawnController->getCharacterBasicController(); }

  struct Step {
    const char* what;
    float delay;  // game s after the run started
    std::function<bool()> happened;
    float seen = -1.0f;
  };
  // The last three entries share one delay, so they must all turn up within the same tolerance.
  // The lambdas read the fixture's pointers at each call and need the scene to be loaded.
  std::vector<Step> steps() {
    return {
        {"bell", GameStartController::kBellDelay, [this] { return sequence->mAudioSourceBell->isPlaying(); }},
        {"child released", GameStartController::kReleaseCharacterDelay, [this] { return child()->DoMoveCharacter(); }},
        {"exhaust", GameStartController::kShowExhaustDelay,
         [this] { return bus->mExhaustParticleSystem->gameObject().activeSelf(); }},
        {"bus pulls out", GameStartController::kSequenceLength, [this] { return bus->laneIndex() == 0; }},
        {"running", GameStartController::kSequenceLength, [this] { return state() == STATE::RUNNING; }},
        {"go cue", GameStartController::kSequenceLength, [this] { return goCueOverTheChild(); }},
    };
  }
  // The "Go!" shown over the child's head.
  bool goCueOverTheChild() const {
    const float head = child()->mCharacterController->bounds().max().y;
    for (tw::WorldText* t : tw::RenderRegistry<tw::WorldText>::all())
      if (t->isActiveAndEnabled() && t->text == "Go!" && t->transform().position().y > head) return true;
    return false;
  }
  // Steps through the sequence frame by frame, noting the game time each step is first seen.
  void watch(std::vector<Step>& list, float until, const std::function<void()>& eachFrame = {}) {
    // The limit is in game time: at time scale zero the loop keeps stepping without getting nearer
    // to it, so eachFrame has to restore the scale.
    while (tw::Time::time() - started < until) {
      h.step();
      if (eachFrame) eachFrame();
      // A predicate is not asked again once it is stamped, so a bell that has stopped ringing by
      // the end still counts from when it was first heard.
      for (Step& s : list)
        if (s.seen < 0.0f && s.happened()) s.seen = tw::Time::time() - started;
    }
  }

  GameHarness h;
  GameSceneOptions saved;
  float started = 0.0f;
  LevelManager* level = nullptr;
  GameStartController* sequence = nullptr;
  SchoolBusController* bus = nullptr;
};

TEST_F(StartSequence, EachStepComesOnTimeAndTheRunBeginsAtSixSeconds) {
  ASSERT_NE(child(), nullptr);
  EXPECT_EQ(state(), STATE::GAME_START_SEQUENCE);
  EXPECT_FALSE(child()->DoMoveCharacter());
  // The bus is under way while the child still waits.
  const float busZ = bus->transform().position().z;
  const float childZ = child()->transform().position().z;
  float busZBeforeRelease = busZ, childZBeforeRelease = childZ;
  std::vector<Step> list = steps();
  watch(list, 7.0f, [&] {
    // From 3.9 s on the samples stay as they are, so the values compared below are the positions
    // in the last frame before that mark.
    if (tw::Time::time() - started >= 3.9f) return;
    busZBeforeRelease = bus->transform().position().z;
    childZBeforeRelease = child()->transform().position().z;
  });
  EXPECT_GT(busZBeforeRelease, busZ + 10.0f);
  EXPECT_FLOAT_EQ(childZBeforeRelease, childZ);
  for (const Step& s : list) {
    // With a delay of 3 s and a frame step of 0.02 s, a stamp from about 3 to 3.02 passes; the
    // 1e-4 absorbs float rounding.
    EXPECT_GE(s.seen, s.delay - 1e-4f) << s.what;
    EXPECT_LT(s.seen, s.delay + h.frameStep() + 1e-4f) << s.what;
  }
  EXPECT_TRUE(h.log().contains("Turn left 0"));
  EXPECT_GT(child()->transform().position().z, childZ);
}

TEST_F(StartSequence, APauseHoldsTheWholeSequenceInGameTime) {
  // Frozen for five seconds of real time at 3 s: every step comes as late as the pause lasted.
  std::vector<Step> list = steps();
  float frozenFor = 0.0f;
  watch(list, 7.0f, [&] {
    const float t = tw::Time::time() - started;
    // Game time stands still while frozen, so t stays near 3 and the pause has to be counted in
    // frame steps. Once the count reaches 5 this branch is closed for good.
    if (t >= 3.0f && frozenFor < 5.0f) {
      tw::Time::setTimeScale(0.0f);
      frozenFor += h.frameStep();
      if (frozenFor >= 5.0f) tw::Time::setTimeScale(1.0f);
    }
  });
  EXPECT_GE(frozenFor, 5.0f);
  for (const Step& s : list) {
    EXPECT_GE(s.seen, s.delay - 1e-4f) << s.what;
    EXPECT_LT(s.seen, s.delay + h.frameStep() + 1e-4f) << s.what;
  }
}

TEST_F(StartSequence, TheChildRunsThroughTheBusAndTheBusGoesOnceThePlayerHasPassedIt) {
  tw::Ref<tw::GameObject> busObject(&bus->gameObject());
  float passedAt = -1.0f;
  // The weak reference turns empty when the bus is destroyed, so it is tested before each use. If
  // the bus went before being overtaken, passedAt would stay at -1 and fail below.
  h.stepUntil([&] {
    if (passedAt < 0.0f && busObject && child()->transform().position().z > busObject->transform().position().z + 9.0f)
      passedAt = tw::Time::time();
    return !busObject || (state() != STATE::RUNNING && state() != STATE::GAME_START_SEQUENCE);
  }, 60 * 90);
  // Overtaken in its own lane without a hit, then removed behind the camera.
  EXPECT_GT(passedAt, 0.0f);
  EXPECT_EQ(state(), STATE::RUNNING);
  EXPECT_FALSE(busObject);
}

TEST_F(StartSequence, WithoutABusOrBellTheRunStillBegins) {
  // A scene missing its props loses only those steps.
  GameStartController& bare = tw::GameObject::create("bare")->addComponent<GameStartController>();
  bare.mLevelManager = level;
  bool done = false;
  bare.showGameStartSequence([&] { done = true; });
  h.runFor(6.1f);
  EXPECT_TRUE(done);
}

}  // namespace
