/*
 * Schedules the opening of a run as separate delayed steps, so the call returns at once and each
 * step looks up its objects when it fires. A missing bell, bus or character only skips its own
 * effect. The last step sends the bus off, shows the cue and then runs the caller's callback, with
 * which LevelManager sets the run to RUNNING.
 */
#include "src/game/GameStartController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/ParticleSystem.h"
#include "src/game/LevelManager.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/track/SchoolBusController.h"

namespace tarnwick {

// Null until the level, its spawner and the character all exist, so callers must check the result.
CharacterBasicController* GameStartController::liveCharacter() const {
  LevelManager* level = mLevelManager.get();
  if (!level || !level->mCharacterSpawnController) return nullptr;
  return level->mCharacterSpawnController->mCharacterBasicController.get();
}

void GameStartController::showGameStartSequence(std::function<void()> startSequenceComplete) {
  if (CharacterBasicController* character = liveCharacter())
    character->showAnimationWhenGameStartSequenceClipStartedPlaying();

  // All four steps are timed from now, in game time, so a pause holds the whole sequence.
  delayAction(kBellDelay, [this] {
    if (tw::AudioSource* bell = mAudioSourceBell.get()) bell->play();
  });
  delayAction(kReleaseCharacterDelay, [this] {
    if (CharacterBasicController* character = liveCharacter()) character->DoMoveCharacter(true);
  });
  // Fires 0.1 s before the bus moves off at 6.0 s, so the exhaust shows first.
  delayAction(kShowExhaustDelay, [this] {
    SchoolBusController* bus = mSchoolBusController.get();
    if (bus && bus->mExhaustParticleSystem) bus->mExhaustParticleSystem->gameObject().setActive(true);
  });
  // The callback is moved into the step because it must outlive this call; an empty one is
  // skipped.
  delayAction(kSequenceLength, [this, done = std::move(startSequenceComplete)] {
    if (SchoolBusController* bus = mSchoolBusController.get()) bus->moveLeft();
    showGoCue();
    if (done) done();
  });
}

void GameStartController::showGoCue() {
  tw::Templates& templates = tw::Engine::instance().templates();
  CharacterBasicController* character = liveCharacter();
  if (goCuePrefab.empty() || !templates.has(goCuePrefab) || !character) return;
  // Over his head and a little ahead, where the camera behind him looks.
  glm::vec3 at = character->transform().position() + glm::vec3(0.0f, 2.6f, 1.5f);
  // A collider replaces the fixed height: with its top at y = 1.8 the cue sits at 2.6.
  if (character->mCharacterController) at.y = character->mCharacterController->bounds().max().y + 0.8f;
  tw::Transform* parent = mLevelManager && mLevelManager->effectTransform ? &mLevelManager->effectTransform->transform() : nullptr;
  if (tw::GameObject* cue = templates.instantiate(goCuePrefab, parent)) cue->transform().setPosition(at);
}

}  // namespace tarnwick
