/*
 * Plays the difficulty ramp through minutes of game time and checks how it unlocks obstacle
 * patterns and raises the runner's top speed. The fixture hangs a pattern generator on the main
 * camera, links it to the level and restarts the ramp. Tests then step the scene until a ramp log
 * line has appeared a given number of times, and read the generator or the runner at that frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "src/game/GameDifficultyController.h"
#include "src/track/ObstracleController.h"
#include "support/CharacterScene.h"

namespace tarnwick::testing {
namespace {

class DifficultyTest : public ::testing::Test {
 protected:
  DifficultyTest() {
    tw::GameObject* cam = tw::GameObject::findWithTag("MainCamera");
    generator = &cam->addComponent<ObstracleController>();
    generator->mSerializedObstracleArrrayOFObstracleArray.mSerializedObstracleArray.resize(32);
    generator->forceLoadObstracleAtIndex = -1;
    generator->renderObstracleInAdvance = -1e9f;  // lays nothing: only the count matters here
    s.level().mObstracleController = generator;
    ramp = s.level().mGameDifficultyController.get();
    ramp->start();  // the scene start, now that the generator is there
    ramp->resetData();
    s.gm().setTutorialShown(30);  // no swipe hints freezing the clock
    s.runner().DoMoveCharacter(false);
  }
  // Steps until the named line appears; the elapsed time before and at that frame.
  std::pair<float, float> stepUntilLine(const std::string& prefix, int count) {
    float before = 0.0f;
    // At 60 frames a second this allows 400 s, well past the third speed rise at about 180 s.
    // Running out gives -1 for both times, which a check such as at > 30 rejects.
    for (int i = 0; i < 60 * 400; ++i) {
      before = ramp->ElapsedTime();
      s.step();
      int seen = 0;
      // The whole log is recounted each frame, so count is a running total: asking for 2 after 1
      // waits for one more line.
      for (const auto& l : s.log().texts()) seen += l.rfind(prefix, 0) == 0;
      if (seen >= count) return {before, ramp->ElapsedTime()};
    }
    return {-1.0f, -1.0f};
  }
  CharacterScene s;
  ObstracleController* generator = nullptr;
  GameDifficultyController* ramp = nullptr;
};

TEST_F(DifficultyTest, PatternCountOpensWithThirtyThenWidensStrictlyAfterEachIntervalAndIsCapped) {
  EXPECT_EQ(generator->ArrayIndexUnlocked(), 30);
  auto [before, at] = stepUntilLine("Increase obstracle variety ", 1);
  // The frame before may stand at exactly 30 s, but the one that logs must be past it.
  EXPECT_LE(before, 30.0f);
  EXPECT_GT(at, 30.0f);
  EXPECT_EQ(generator->ArrayIndexUnlocked(), 32);  // 35 capped at the library's 32
  stepUntilLine("Increase obstracle variety ", 2);
  EXPECT_EQ(generator->ArrayIndexUnlocked(), 32);
}

TEST_F(DifficultyTest, TopSpeedRisesEachMinuteToTheCeilingAndCutsABoostDown) {
  CharacterBasicController& c = s.runner();
  c.linearVelocity = 10.5f;
  auto [before, at] = stepUntilLine("Increase character velocity ", 1);
  EXPECT_LE(before, 60.0f);
  EXPECT_GT(at, 60.0f);
  EXPECT_FLOAT_EQ(c.linearVelocity, 11.5f);
  stepUntilLine("Increase character velocity ", 2);
  // A full step would give 12.5, so the ceiling of 12 allows only half of it.
  EXPECT_FLOAT_EQ(c.linearVelocity, 12.0f);
  c.linearVelocity = 14.0f;  // a boost in force
  stepUntilLine("Increase character velocity ", 3);
  EXPECT_FLOAT_EQ(c.linearVelocity, 12.0f);
}

TEST_F(DifficultyTest, ClockFollowsGameTimeAndResets) {
  s.runFor(2.0f);
  float t = ramp->ElapsedTime();
  EXPECT_NEAR(t, 2.0f, 0.05f);
  tw::Time::setTimeScale(0.0f);
  s.step(120);
  EXPECT_FLOAT_EQ(ramp->ElapsedTime(), t);
  // 120 frames are 2 s of real time, which half speed turns into 1 s on the ramp's clock.
  tw::Time::setTimeScale(0.5f);
  s.step(120);
  EXPECT_NEAR(ramp->ElapsedTime(), t + 1.0f, 0.05f);
  tw::Time::setTimeScale(1.0f);
  ramp->resetData();
  EXPECT_EQ(ramp->ElapsedTime(), 0.0f);
}

}  // namespace
}  // namespace tarnwick::testing
