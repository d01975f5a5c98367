#include "src/track/SchoolBusController.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "src/game/GameLayers.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/track/RecycleMesh.h"

namespace tarnwick {

void SchoolBusController::awake() {
  indexX = 1;
  xPositionFactor = 1.0f;
  initialX = transform().position().x - shiftPositioXOnShift;  // the bus stands in lane 1
  findReferences();
}

void SchoolBusController::findReferences() {
  if (!mRecycleMesh) mRecycleMesh = gameObject().getComponent<RecycleMesh>();
  if (!mLevelManager) {
    if (tw::GameObject* cam = tw::GameObject::findWithTag("MainCamera"))
      mLevelManager = cam->getComponent<LevelManager>();
  }
}

void SchoolBusController::update() {
  // 1. The bus freezes outside the start sequence and the run (menu, pause, game over).
  GameManager* game = GameManager::instance.get();
  if (!game) return;
  STATE state = game->mCurrentGameState;
  if (state != STATE::GAME_START_SEQUENCE && state != STATE::RUNNING) return;
  float step = tw::Time::deltaTime();

  // 2. The run controller may be created after the bus.
  if (!mLevelManager) findReferences();

  // 3. Obstacle look-ahead.
  if (doRaycast) rayCastFront();

  // 4. Lateral movement: as long as the lateral distance over the lateral speed.
  if (doChangeXPositon) {
    elapsedTimeX += step;
    float duration = std::abs(targetXPos - currentXPos) * shiftPositioXOnShift / horizontalShiftVelocity;
    // A change that starts where it ends (reversed before it moved) is already complete.
    float t = duration > 0.0f ? elapsedTimeX / duration : 2.0f;
    xPositionFactor = currentXPos + (targetXPos - currentXPos) * std::clamp(t, 0.0f, 1.0f);
    glm::vec3 p = transform().position();
    p.x = initialX + xPositionFactor * shiftPositioXOnShift;
    transform().setPosition(p);
    if (t > 1.0f) {
      elapsedTimeX = 0.0f;
      doChangeXPositon = false;
    }
    tw::Log::info("Change x pos");
  }

  // 5. Forward motion.
  if (doMoveBus) {
    busCurrentVelocity = std::clamp(busCurrentVelocity + step * acceleration, 0.0f, linearVelocity);
    transform().translate(transform().forward() * (step * busCurrentVelocity));
  }

  // 6. Keep within reach of the child.
  LevelManager* level = mLevelManager.get();
  CharacterSpawnController* spawn = level ? level->mCharacterSpawnController.get() : nullptr;
  CharacterBasicController* character = spawn ? spawn->mCharacterBasicController.get() : nullptr;
  if (!character) return;
  float gap = transform().position().z - character->transform().position().z;
  if (gap > characterBusMaxDistance) {
    doMoveBus = false;  // the speed is kept, so it sets off again at the speed it had
  } else if (gap < characterBusMinDistance) {
    if (!doMoveBus && mExhaustParticleSystem) mExhaustParticleSystem->gameObject().setActive(true);
    doMoveBus = true;
  }
}

void SchoolBusController::rayCastFront() {
  findReferences();
  float length = mRecycleMesh ? mRecycleMesh->meshSizeAlongLength : 0.0f;
  float reach = avoidObstracleInAdvance + length;
  tw::LayerMask mask = tw::Layers::mask({kRoadObstracleLayerName});
  glm::vec3 origin = transform().position();
  glm::vec3 forward = transform().forward();
  glm::vec3 right = transform().right();
  glm::vec3 low = -transform().up() * lowLookAheadDrop;
  // Each lane is looked along at the origin's height and, when set, low down as well.
  auto blocked = [&](glm::vec3 from) {
    if (tw::Physics::raycast(from, forward, reach, mask)) return true;
    return lowLookAheadDrop > 0.0f && tw::Physics::raycast(from + low, forward, reach, mask);
  };
  auto laneBlocked = [&](int lane) {
    return blocked(origin + right * (shiftPositioXOnShift * static_cast<float>(lane - indexX)));
  };
  if (!blocked(origin)) return;

  // The leftmost free lane wins; with every lane blocked the bus heads for the middle.
  int target = 0;
  if (!laneBlocked(-1)) target = -1;
  else if (!laneBlocked(0)) target = 0;
  else if (!laneBlocked(1)) target = 1;
  int shift = target - indexX;
  doRaycast = false;
  moveBusPosoitionWRTShiftIndex(shift, 0.0f);
  tw::Log::info("move  Time ", tw::Time::time(), " ", target, " ", shift);
}

void SchoolBusController::moveBusPosoitionWRTShiftIndex(int shift, float wait) {
  delayAction(wait, [this, shift] {
    if (shift < 0) {
      moveLeft();
      moveBusPosoitionWRTShiftIndex(shift + 1, kLaneStepWait);
    } else if (shift > 0) {
      moveRight();
      moveBusPosoitionWRTShiftIndex(shift - 1, kLaneStepWait);
    } else {
      delayAction(kLookAheadRestDelay, [this] { doRaycast = true; });
    }
  });
}

void SchoolBusController::moveLeft() {
  if (indexX == -1) return;
  startLaneChange(std::clamp(indexX - 1, -1, 1), "move_left", "Turn left ");
}

void SchoolBusController::moveRight() {
  if (indexX == 1) return;
  startLaneChange(std::clamp(indexX + 1, -1, 1), "move_right", "Turn right ");
}

void SchoolBusController::startLaneChange(int newIndex, const char* state, const char* logPrefix) {
  doChangeXPositon = true;
  indexX = newIndex;
  elapsedTimeX = 0.0f;
  currentXPos = xPositionFactor;  // possibly between lanes
  targetXPos = static_cast<float>(newIndex);
  if (tw::Animator* animator = busAnimator.get()) animator->play(state);
  tw::Log::info(logPrefix, newIndex);
}

}  // namespace tarnwick
