#pragma once
// The game scene with a runner that records the variant operations the base class calls, and
// helpers to place obstacles and pickups.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/player/CharacterMovement.h"
#include "GameHarness.h"

namespace tarnwick::testing {

// The real runner, noting each end of a lane change, jump or slide as it happens.
class SpyRunner : public CharacterMovement {
 public:
  std::vector<std::string> ends;
  int movingFrames = 0;
  int stoppedFrames = 0;
  void onCharcaterMoving() override { ++movingFrames; }
  void onCharcaterStopMoving() override { ++stoppedFrames; }
  void onSwipeLeftEnd(bool success) override {
    ends.push_back(std::string("left ") + (success ? "true" : "false"));
    CharacterMovement::onSwipeLeftEnd(success);
  }
  void onSwipeRightEnd(bool success) override {
    ends.push_back(std::string("right ") + (success ? "true" : "false"));
    CharacterMovement::onSwipeRightEnd(success);
  }
  void onSwipeUpEnd(bool success) override {
    ends.push_back(std::string("up ") + (success ? "true" : "false"));
    CharacterMovement::onSwipeUpEnd(success);
  }
  void onSwipeDownEnd(bool success) override {
    ends.push_back(std::string("down ") + (success ? "true" : "false"));
    CharacterMovement::onSwipeDownEnd(success);
  }
};

class CharacterScene : public GameHarness {
 public:
  CharacterScene();

  GameManager& gm() { return *GameManager::instance; }
  LevelManager& level() { return *level_; }
  SpyRunner& runner() { return *runner_; }
  tw::GameObject& obstacles() { return *level_->mObstracleTransform; }
  STATE state() const { return GameManager::instance->mCurrentGameState; }

  // A box on "road_obstracle" under the obstacle parent; x is world x, bottom its lowest y.
  tw::GameObject* box(const std::string& name, float x, float z, glm::vec3 size, float bottom = 0.0f);
  // A trigger volume with the tag, as the generator places power-ups.
  tw::Collider* pickup(const std::string& tag);

  float x() const;
  float y() const;
  // Runs frames until pred holds (at most maxSeconds of game time); the game time it took.
  float timeUntil(const std::function<bool()>& pred, float maxSeconds = 20.0f);

 private:
  LevelManager* level_ = nullptr;
  SpyRunner* runner_ = nullptr;
};

}  // namespace tarnwick::testing
