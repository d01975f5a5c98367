/*
 * Drives two difficulty steps from one accumulated game-time clock: the character's top speed and
 * the number of obstacle patterns open to the generator. Each step keeps the clock reading of its
 * last firing and fires once its interval has passed since then. start opens the initial patterns,
 * update raises both values later, and unlockedAtRoad works out the pattern count from distance
 * alone, without touching the clock.
 */
#include "src/game/GameDifficultyController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/game/LevelManager.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/track/ObstracleController.h"

namespace tarnwick {

void GameDifficultyController::resetData() {
  elapsedTime = 0.0f;
  lastCharacterSpeedIncreaseAt = 0.0f;
  lastObstracleUnlockedCounterIncreaseAt = 0.0f;
}

void GameDifficultyController::start() {
  if (mLevelManager && mLevelManager->mObstracleController)
    mLevelManager->mObstracleController->ArrayIndexUnlocked(initialObstracleVariety);
}

int32_t GameDifficultyController::unlockedAtRoad(float road, int32_t patterns) const {
  const float stretch = introduceNewElementsAfterSec * unlockRoadSpeed;
  // With 30 s at 8 units/s a stretch is 240 units, so road 500 gives 2 widenings and 30 + 2 * 5 =
  // 40 open patterns. A zero stretch must not reach the division.
  const int64_t widenings = stretch > 0.0f && road > 0.0f ? static_cast<int64_t>(road / stretch) : 0;
  const int64_t open = static_cast<int64_t>(initialObstracleVariety) + widenings * newElementCount;
  // The sum stays in 64 bits until it is clamped; patterns must not be negative, or the clamp's
  // bounds would cross.
  return static_cast<int32_t>(std::clamp<int64_t>(open, 0, patterns));
}

void GameDifficultyController::update() {
  elapsedTime += tw::Time::deltaTime();

  if (elapsedTime - lastCharacterSpeedIncreaseAt > increaseCharacterVelocityAfterEach) {
    CharacterBasicController* character = nullptr;
    if (mLevelManager && mLevelManager->mCharacterSpawnController)
      character = mLevelManager->mCharacterSpawnController->mCharacterBasicController.get();
    if (character)
      character->linearVelocity =
          std::min(character->linearVelocity + increaseCharacterVelocityAmount, maximumCharacterVelocity);
    // The mark moves even when no character was found, so that step is skipped and not retried
    // next frame.
    lastCharacterSpeedIncreaseAt = elapsedTime;
    tw::Log::info("Increase character velocity ", elapsedTime);
  }

  if (!unlockByRoad && elapsedTime - lastObstracleUnlockedCounterIncreaseAt > introduceNewElementsAfterSec) {
    if (mLevelManager && mLevelManager->mObstracleController) {
      ObstracleController& generator = *mLevelManager->mObstracleController;
      int patterns = static_cast<int>(
          generator.mSerializedObstracleArrrayOFObstracleArray.mSerializedObstracleArray.size());
      generator.ArrayIndexUnlocked(std::min(generator.ArrayIndexUnlocked() + newElementCount, patterns));
    }
    lastObstracleUnlockedCounterIncreaseAt = elapsedTime;
    tw::Log::info("Increase obstracle variety ", elapsedTime);
  }
}

}  // namespace tarnwick
