#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "src/game/GameLayers.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/game/ScoreController.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/scenes/GameScene.h"
#include "src/scenes/TrackSetup.h"
#include "src/scenes/TrackShapes.h"
#include "src/scenes/TrackTemplates.h"
#include "src/track/ObstracleCandyController.h"
#include "src/track/ObstracleController.h"
#include "src/track/RecycleMesh.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "support/HeadlessHarness.h"

namespace tarnwick::testing {
namespace {

constexpr int kTrackScene = 7;

// The game scene with the track, the character released at once.
class TrackScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every swipe already taught: no tutorial hint freezes the drive.
    h.store().setInt("tutorial_shown", 30);
    registerTrackTemplates(h.engine().templates());
    h.engine().scenes().registerScene(kTrackScene, "track", [](tw::Scene& scene) {
      GameSceneOptions options;
      options.releaseAtStart = true;
      buildGameScene(scene, options);  // the track is part of the game scene
    });
    h.loadScene(kTrackScene);
    cam = tw::GameObject::findWithTag("MainCamera");
    level = cam->getComponent<LevelManager>();
  }
  CharacterBasicController* character() {
    return level->mCharacterSpawnController ? level->mCharacterSpawnController->mCharacterBasicController.get() : nullptr;
  }
  // Straight down the middle lane, smashing whatever stands in the way.
  void drive(float seconds) {
    int frames = static_cast<int>(seconds / h.frameStep());
    for (int i = 0; i < frames; ++i) {
      if (CharacterBasicController* c = character()) c->characterCurrentPower = CharacterBasicController::POWER::HAMMER;
      h.step();
    }
  }

  HeadlessHarness h{HeadlessHarness::Options{1.0f / 60.0f, 5, true}};
  tw::GameObject* cam = nullptr;
  LevelManager* level = nullptr;
};

TEST_F(TrackScene, BuildsTheWholeTrackAndWiresItToTheRunController) {
  ASSERT_TRUE(level->mObstracleController);
  ASSERT_TRUE(level->mScoreController);
  ASSERT_TRUE(level->mGameDifficultyController);
  ObstracleController& g = *level->mObstracleController;
  EXPECT_GE(g.mSerializedObstracleArrrayOFObstracleArray.mSerializedObstracleArray.size(), 45u);
  EXPECT_EQ(g.ArrayIndexUnlocked(), 0);  // until the ramp's first frame
  EXPECT_FALSE(h.log().containsSubstring("left out"));
  // The passability proof shares this gap between the end of one pattern and the next.
  EXPECT_GE(g.minimumLinearDistanceBetweenObstracle, 12.0f);
  EXPECT_EQ(g.obstracleXPositionShift, kLaneWidth);
  h.step();
  EXPECT_EQ(g.ArrayIndexUnlocked(), 30);
  // Every recycler spans its model and its candies: nothing is removed while the child can
  // still reach a candy of it, however slowly the camera follows.
  const std::vector<std::pair<std::string_view, float>> models = {
      {track_shapes::kBlank, 0.0f},
      {track_shapes::kCandyLine, 0.0f},
      {track_shapes::kBarrierLow, track_shapes::kBarrierLowLength},
      {track_shapes::kBarrierHigh, track_shapes::kBarrierHighLength},
      {track_shapes::kVan, track_shapes::kVanLength},
      {track_shapes::kCar, track_shapes::kCarLength},
      {track_shapes::kWagon, track_shapes::kWagonLength},
      {track_shapes::kTruckRamp, track_shapes::kRampLength},
  };
  tw::GameObject* holder = tw::GameObject::create("holder");
  holder->setActive(false);
  for (const auto& [name, modelLength] : models) {
    tw::GameObject* copy = h.engine().templates().instantiate(name, &holder->transform());
    ASSERT_NE(copy, nullptr) << name;
    const float length = copy->getComponent<RecycleMesh>()->meshSizeAlongLength;
    EXPECT_NEAR(ObstracleController::recycleLengthOfTemplate(name), length, 1e-4f) << name;
    EXPECT_GE(length, modelLength - 0.05f) << name;
    if (auto* formation = copy->getComponent<ObstracleCandyController>())
      for (const auto& candy : formation->candyArray)
        EXPECT_GT(length, copy->transform().inverseTransformPoint(candy->transform().position()).z) << name;
  }
  EXPECT_GT(ObstracleController::recycleLengthOfTemplate(track_shapes::kCandyLine), 9.0f);
}

TEST_F(TrackScene, ARunLaysRecyclesAndStaysBounded) {
  size_t most = 0;
  for (int second = 0; second < 90; ++second) {
    drive(1.0f);
    most = std::max(most, h.engine().activeScene().objectCount());
  }
  ASSERT_NE(character(), nullptr);
  EXPECT_GT(character()->transform().position().z, 500.0f);
  EXPECT_GT(h.log().count("Recycle segment "), 50);
  EXPECT_TRUE(h.log().containsSubstring("Render new obstracle  unlocked: 30"));
  EXPECT_TRUE(h.log().containsSubstring("Render power power_"));
  EXPECT_TRUE(h.log().containsSubstring("show candy "));
  EXPECT_TRUE(h.log().contains("Play volumetric fog"));
  EXPECT_TRUE(h.log().containsSubstring("Increase obstracle variety "));
  EXPECT_GT(level->getGameStat().candyCount, 0);
  // Objects behind the camera go: the scene holds about what lies within the far clip.
  size_t now = h.engine().activeScene().objectCount();
  EXPECT_LT(most, 4000u);
  for (int second = 0; second < 30; ++second) drive(1.0f);
  EXPECT_LT(h.engine().activeScene().objectCount(), most + most / 2) << "live objects keep growing";
  (void)now;
  float camZ = cam->transform().position().z;
  for (tw::Transform* t : level->mObstracleTransform->transform().children()) {
    if (auto* r = t->gameObject().getComponent<RecycleMesh>()) {
      EXPECT_GE(t->position().z + r->meshSizeAlongLength, camZ - 1.0f) << t->gameObject().name();
    }
  }
}

TEST_F(TrackScene, ScorePanelShowsTheRunsScoreAndCandies) {
  drive(20.0f);
  ScoreController& score = *level->mScoreController;
  EXPECT_EQ(score.scoreText->text, ScoreController::twoDigits(level->getGameStat().score));
  EXPECT_EQ(score.candyCountText->text, ScoreController::twoDigits(level->getGameStat().candyCount));
}

TEST_F(TrackScene, ScorePanelLabelsAreWired) {
  ScoreController& score = *level->mScoreController;
  ASSERT_TRUE(score.scoreText && score.candyCountText && score.mScoreCanavsPopupAnimator);
  score.updateScoreText(7);
  score.updateCandyCountText(123);
  EXPECT_EQ(score.scoreText->text, "07");
  EXPECT_EQ(score.candyCountText->text, "123");
  // The pulse plays on its own layer of the panel's animator, beside the show and hide.
  EXPECT_TRUE(score.mScoreCanavsPopupAnimator->isInState(ScoreController::kCandyCollectEffectState, 1));
}

}  // namespace
}  // namespace tarnwick::testing
