#include "src/track/ObstracleMotionController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "src/game/GameManager.h"
#include "src/track/TrackCamera.h"

namespace tarnwick {

namespace {
bool gameRunning() { return GameManager::instance && GameManager::instance->mCurrentGameState == STATE::RUNNING; }
}  // namespace

void ObstracleMotionController::start() {
  // The light and horn arrive with the renderer and audio; motion needs neither.
}

void ObstracleMotionController::update() {
  if (!gameRunning()) return;
  if (!(transform().position().z - TrackCamera::z() < kStartDistance)) return;
  transform().translate(glm::vec3(0.0f, 0.0f, -1.0f) * velocity * tw::Time::deltaTime());
}

void ObstracleMotionController::darkPhase() {}
void ObstracleMotionController::lightPhase() {}

}  // namespace tarnwick
