#include "src/player/FollowCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"

namespace tarnwick {

// After the character's update, so the camera follows where the character is this frame.
void FollowCamera::lateUpdate() {
  LevelManager* level = mLevelManager.get();
  CharacterSpawnController* spawn = level ? level->mCharacterSpawnController.get() : nullptr;
  CharacterBasicController* character = spawn ? spawn->getCharacterBasicController() : nullptr;
  if (!character) return;

  const glm::vec3 characterPosition = character->transform().position();
  // The offset authored between the camera and the freshly spawned character, captured once.
  if (cameraOffset == glm::vec3(0.0f)) cameraOffset = transform().position() - characterPosition;

  GameManager* gm = GameManager::instance.get();
  const STATE state = gm ? gm->mCurrentGameState : STATE::MAIN_MENU;
  if (state != STATE::RUNNING && state != STATE::GAME_START_SEQUENCE) return;

  const glm::vec3 target = characterPosition + cameraOffset;
  transform().setPosition(tw::smoothDamp(transform().position(), target, velocity, smoothTime, tw::Time::deltaTime()));
  tw::Log::info("Follow camera");
}

}  // namespace tarnwick
