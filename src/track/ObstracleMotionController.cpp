/*
 * Drives the obstacle along Z and runs its flash cycle. start settles the material and, for a
 * velocity above zero, enters darkPhase; from then on darkPhase and lightPhase schedule each other
 * through delayAction, apart from update, which only moves the obstacle. The velocity must
 * therefore be set before start for the light to flash.
 */
#include "src/track/ObstracleMotionController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "src/game/GameManager.h"
#include "src/track/TrackCamera.h"

namespace tarnwick {

namespace {
bool gameRunning() { return GameManager::instance && GameManager::instance->mCurrentGameState == STATE::RUNNING; }
}  // namespace

void ObstracleMotionController::start() {
  if (!material) {
    if (auto* renderer = gameObject().getComponentInChildren<tw::MeshRenderer>(true)) {
      // The renderer keeps its own copy so one car's flash leaves every other car dark.
      renderer->instanceMaterial();
      material = renderer->material;
    }
  }
  if (velocity > 0.0f && material) {
    flashing_ = true;
    darkPhase();
  }
}

void ObstracleMotionController::update() {
  if (!gameRunning()) return;
  // The difference turns negative once the obstacle is behind the camera, so it keeps driving
  // after passing.
  if (!(transform().position().z - TrackCamera::z() < kStartDistance)) return;
  transform().translate(glm::vec3(0.0f, 0.0f, -1.0f) * velocity * tw::Time::deltaTime());
}

void ObstracleMotionController::honk() {
  if (hornAudio && !hornAudio->isPlaying() && gameRunning()) hornAudio->play();
}

void ObstracleMotionController::darkPhase() {
  delayAction(kDarkTime, [this] {
    material->setFloat("_EmissionFactor", 1.0f);
    honk();
    lightPhase();
  }, tw::Clock::Realtime);
}

void ObstracleMotionController::lightPhase() {
  delayAction(kLightTime, [this] {
    material->setFloat("_EmissionFactor", 0.0f);
    darkPhase();
  }, tw::Clock::Realtime);
}

}  // namespace tarnwick
