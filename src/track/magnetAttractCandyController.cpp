/*
 * Each frame finds the character through the level manager, starts a flight if the magnet is on
 * and the candy is near enough, then advances any flight under way. Position is computed from the
 * fixed start point, not from the previous frame.
 */
#include "src/track/magnetAttractCandyController.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "src/game/LevelManager.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/track/TrackCamera.h"

namespace tarnwick {

void magnetAttractCandyController::startAttractEffect(tw::GameObject* target) {
  // Restarting mid-flight would reset the start point and the clock.
  if (doAttract) return;
  targetObject = target;
  start = transform().position();
  elapsedTime = 0.0f;
  doAttract = true;
  tw::Log::info("Start candy attract ", instanceId());
}

void magnetAttractCandyController::update() {
  if (gameObject().isDestroying()) return;
  if (!mLevelManager)
    if (tw::GameObject* cam = TrackCamera::main()) mLevelManager = cam->getComponent<LevelManager>();

  CharacterBasicController* character = nullptr;
  if (mLevelManager && mLevelManager->mCharacterSpawnController)
    character = mLevelManager->mCharacterSpawnController->mCharacterBasicController.get();
  if (character && character->characterCurrentPower == CharacterBasicController::POWER::MAGNET && !doAttract) {
    float distance = glm::distance(transform().position(), character->transform().position());
    if (distance < distanceToAttract) startAttractEffect(&character->gameObject());
  }
  if (!doAttract) return;

  elapsedTime += tw::Time::deltaTime();
  float w = curveMotion.evaluate(elapsedTime);
  // A character gone mid-flight leaves the candy where it is.
  if (tw::GameObject* target = targetObject.get())
    transform().setPosition(start + (target->transform().position() - start) * tw::clamp01(w));
  // The test is strict, so the curve has to rise above 1: the default reaches 1.05 at 0.35 s. One
  // that peaked at exactly 1 would hold the candy on its target indefinitely.
  if (w > 1.0f) doAttract = false;
}

}  // namespace tarnwick
