#include "src/game/GameStartController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "src/game/LevelManager.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/track/SchoolBusController.h"

namespace tarnwick {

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
  delayAction(kShowExhaustDelay, [this] {
    SchoolBusController* bus = mSchoolBusController.get();
    if (bus && bus->mExhaustParticleSystem) bus->mExhaustParticleSystem->gameObject().setActive(true);
  });
  delayAction(kSequenceLength, [this, done = std::move(startSequenceComplete)] {
    if (SchoolBusController* bus = mSchoolBusController.get()) bus->moveLeft();
    if (done) done();
  });
}

}  // namespace tarnwick
