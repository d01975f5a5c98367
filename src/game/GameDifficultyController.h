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
  // Set (daily run): patterns open by road run, not by time, so every attempt of a day sees
  // the same track whatever its pauses, popups or frame rate; the generator asks
  // unlockedAtRoad as it lays. One widening per introduceNewElementsAfterSec at this speed.
  bool unlockByRoad = false;
  float unlockRoadSpeed = 8.0f;  // units/s: the runner's starting top speed

  // Patterns open once the camera has run `road` units, capped at `patterns`.
  int32_t unlockedAtRoad(float road, int32_t patterns) const;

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
