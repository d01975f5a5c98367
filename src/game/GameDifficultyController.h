#pragma once
// Makes a run harder with time: every increaseCharacterVelocityAfterEach seconds it raises the
// character's top speed (up to maximumCharacterVelocity), and every introduceNewElementsAfterSec
// seconds it widens the set of patterns the generator draws from. The clock is game time, so a
// pause stops it and the revive's slow motion halves it.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tarnwick {

class LevelManager;

class GameDifficultyController : public tw::Component {
 public:
  tw::Ref<LevelManager> mLevelManager;
  float increaseCharacterVelocityAfterEach = 60.0f;  // s between speed increases
  float increaseCharacterVelocityAmount = 1.0f;      // units/s added each time
  float maximumCharacterVelocity = 12.0f;            // units/s: highest top speed set here
  float introduceNewElementsAfterSec = 30.0f;        // s between widenings of the pattern set
  int32_t newElementCount = 5;                       // patterns added each time
  int32_t initialObstracleVariety = 30;              // patterns open at the start of a run

  void resetData();
  float ElapsedTime() const { return elapsedTime; }

  void start() override;
  void update() override;

 private:
  float elapsedTime = 0.0f;
  float lastCharacterSpeedIncreaseAt = 0.0f;
  float lastObstracleUnlockedCounterIncreaseAt = 0.0f;
};

}  // namespace tarnwick
