#include "src/player/CharacterBasicController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "src/game/GameLayers.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/ui/ButtonController.h"
#include "src/game/TutorialCanvasController.h"

namespace tarnwick {

namespace {

STATE gameState() {
  GameManager* gm = GameManager::instance.get();
  return gm ? gm->mCurrentGameState : STATE::MAIN_MENU;
}

// A move blocked on its sides with nothing above or below: a wall met head-on, not a ramp or the
// road under a sliding capsule.
bool blockedOnSidesOnly(uint32_t flags) {
  return (flags & tw::kCollisionSides) && !(flags & (tw::kCollisionAbove | tw::kCollisionBelow));
}

tw::LayerMask groundMask() { return tw::Layers::mask({kRoadLayerName, kRoadObstracleLayerName}); }

}  // namespace

// ---- creation and the per-frame step ------------------------------------------------------------

void CharacterBasicController::start() {
  if (!mTouchController)
    if (tw::GameObject* cam = tw::GameObject::findWithTag("MainCamera")) mTouchController = cam->getComponent<TouchController>();
  const glm::vec3 p = transform().position();
  initialPosition = p;
  initialX = p.x;
  initialY = p.y;
  if (mTouchController) mTouchController->setSwipeListener(this);
  if (tw::CharacterController* cc = mCharacterController.get()) {
    characterControllerInitialHeight = cc->height;
    characterControllerCentre = cc->center;
    characterControllerRadius = cc->radius;
  }
  lastZPos = p.z;
  onStart();
}

void CharacterBasicController::update() {
  // Moving test: runs in every state, so variants can tell a standing character from a running one.
  const float z = transform().position().z;
  if (z != lastZPos) {
    onCharcaterMoving();
    lastZPos = z;
  } else {
    onCharcaterStopMoving();
  }

  // Gate: only a released character in a live run moves.
  const STATE state = gameState();
  if (!(state == STATE::RUNNING || state == STATE::GAME_START_SEQUENCE) || !doMoveCharacter) return;

  const float dt = tw::Time::deltaTime();
  LevelManager* level = getLevelManager();
  if (doChangeXPositon) lateralStep(dt);
  if (doChangeYPositon) verticalStep(dt);

  // Gravity chosen at the end of the previous frame.
  moveCapsule(gravity * dt);

  // Forward: the last move of the frame, so a front hit records the obstacle that stopped us.
  currentVelocity = std::clamp(currentVelocity + dt * acceleration, 0.0f, std::max(linearVelocity, 0.0f));
  const uint32_t flags = moveCapsule(glm::vec3(0.0f, 0.0f, dt * currentVelocity));
  if (blockedOnSidesOnly(flags)) applyFrontCollisionRule();

  // Air or ground.
  if (isJumping) {
    playEffectWhileJump();
  } else {
    const float d = getCharacterDistanceFromGround();
    if (d > kGroundedDistance) {
      characterFreefallAnimation();
      gravity = freeFallGravity;
    } else {
      characterNotJumpingAndGrounded();
      gravity = glm::vec3(0.0f);
    }
    stopEffectWhileJump();
  }

  if (level) level->onCharacterDistanceChange(getCharacterZDisplaceMentFromGameStart());
  onUpdate();
}

uint32_t CharacterBasicController::moveCapsule(const glm::vec3& displacement) {
  if (tw::CharacterController* cc = mCharacterController.get()) return cc->move(displacement);
  transform().translate(displacement);
  return tw::kCollisionNone;
}

// ---- lanes -------------------------------------------------------------------------------------

void CharacterBasicController::onSwipeLeft() { changeLane(-1); }
void CharacterBasicController::onSwipeRight() { changeLane(1); }

void CharacterBasicController::changeLane(int direction) {
  dismissTutorial();
  if (indexX == direction) return;  // already in the outer lane on that side: refused silently

  const int previous = indexX;
  indexX = std::clamp(indexX + direction, -1, 1);
  doChangeXPositon = true;
  elapsedTimeX = 0.0f;
  currentXPos = xPositionFactor;
  targetXPos = static_cast<float>(indexX);

  const bool left = direction < 0;
  playRandom(left ? leftTurnAudioSource : rightTurnAudioSource);
  if (left) onSwipeLeftStart();
  else onSwipeRightStart();

  // Replaces the action of a change still under way, whose end is then never reported. An
  // obstructed change turns back towards `previous` and reports once the return is over.
  actionCompleteX = [this, previous, left](bool success) {
    if (!success) {
      indexX = previous;
      elapsedTimeX = 0.0f;
      targetXPos = static_cast<float>(indexX);
      currentXPos = xPositionFactor;
      doChangeXPositon = true;
      if (charcaterHitFromSideAudio) charcaterHitFromSideAudio->play();
      if (!left) tw::Log::info("Reset character position");
    }
    if (left) onSwipeLeftEnd(success);
    else onSwipeRightEnd(success);
  };
  tw::Log::info(left ? "Turn left " : "Turn right ", indexX);
}

void CharacterBasicController::lateralStep(float dt) {
  elapsedTimeX += dt;
  const float T = std::fabs(targetXPos - currentXPos) * shiftPositioXOnEachSwipe / horizontalSwipeVelocity;
  // A movement that starts on its target (T = 0) completes in its first frame.
  const float t = T > 0.0f ? elapsedTimeX / T : INFINITY;
  const float f = currentXPos + (targetXPos - currentXPos) * std::clamp(t, 0.0f, 1.0f);
  const uint32_t flags = moveCapsule(glm::vec3((f - xPositionFactor) * shiftPositioXOnEachSwipe, 0.0f, 0.0f));
  xPositionFactor = f;

  // The completion action may start another change, which replaces actionCompleteX: run a copy.
  auto complete = [this](bool success) {
    std::function<void(bool)> action = actionCompleteX;
    if (action) action(success);
  };
  if (blockedOnSidesOnly(flags)) {
    // Where the capsule really stopped, in lane widths from the middle lane, so the return
    // movement ends on the centre of the lane it left.
    if (shiftPositioXOnEachSwipe != 0.0f)
      xPositionFactor = (transform().position().x - initialX) / shiftPositioXOnEachSwipe;
    complete(false);
  }
  if (t > 1.0f) {
    elapsedTimeX = 0.0f;
    doChangeXPositon = false;
    complete(true);
  }
  tw::Log::info("Change x pos");
}

// ---- jump and slide ----------------------------------------------------------------------------

void CharacterBasicController::onSwipeUp() {
  dismissTutorial();
  if (doChangeYPositon) return;  // no double jump
  doChangeYPositon = true;
  indexY = 1;
  elapsedTimeY = 0.0f;
  isJumping = true;
  targetYPos = 1.0f;
  currentYPos = yPositionFactor;
  playRandom(jumpAudioSource);
  onSwipeUpStart();
  delayAction(1.0f, [this] { onSwipeUpEnd(true); });
  tw::Log::info("Turn up ", indexY);
}

void CharacterBasicController::verticalStep(float dt) {
  elapsedTimeY += dt;
  const float w = yMotionCurveJump.evaluate(elapsedTimeY);
  const float f = currentYPos + (targetYPos - currentYPos) * std::clamp(w, 0.0f, 1.0f);
  // Applied as a difference through the mover, so an obstacle top or the road stops it; the
  // result is deliberately not looked at.
  moveCapsule(glm::vec3(0.0f, (f - yPositionFactor) * shiftPositioYOnEachSwipe, 0.0f));
  yPositionFactor = f;
  if (elapsedTimeY > yMotionCurveJump.lastKeyTime()) {
    doChangeYPositon = false;
    indexY = 0;
    elapsedTimeY = 0.0f;
    isJumping = false;
  }
  tw::Log::info("Change y pos ");
}

void CharacterBasicController::onSwipeDown() {
  dismissTutorial();
  indexY = -1;
  playRandom(slideAudioSource);
  onSwipeDownStart();
  // Every slide has its own timer: an earlier slide's timer restores the capsule of a later one.
  delayAction(kSlideTime, [this] {
    onSwipeDownEnd(true);
    for (const auto& s : slideAudioSource)
      if (s) s->stop();
  });
  tw::Log::info("Turn down ", indexY);
}

void CharacterBasicController::dismissTutorial() {
  // A swipe closes a tutorial hint (and lifts its freeze), also a swipe that is then refused.
  if (!tutorialCanvasController)
    if (tw::GameObject* canvas = tw::GameObject::findWithTag("tutorial_canvas"))
      tutorialCanvasController = canvas->getComponent<TutorialCanvasController>();
  TutorialCanvasController* tutorial = tutorialCanvasController.get();
  tw::Animator* animator = tutorial ? tutorial->tutorialCanvasAnimator.get() : nullptr;
  if (!animator || animator->currentStateName(0) == "IDLE") return;
  animator->play("IDLE");
  tw::Time::setTimeScale(1.0f);
}

// ---- queries -----------------------------------------------------------------------------------

float CharacterBasicController::getCharacterZDisplaceMentFromGameStart() const {
  return glm::length(transform().position() - initialPosition);
}

float CharacterBasicController::getCharacterDistanceFromGround() {
  const tw::CharacterController* cc = mCharacterController.get();
  const float height = cc ? cc->height : 0.0f;
  const glm::vec3 centre = cc ? cc->center : glm::vec3(0.0f);
  const glm::vec3 down = -transform().up();
  const glm::vec3 origin = transform().position() + centre + down * (height * 0.5f);
  tw::RaycastHit hit{};
  if (tw::Physics::raycast(origin, down, hit, kGroundRayLength, groundMask())) return hit.distance;
  return 0.0f;
}

bool CharacterBasicController::isCharacterCollidedObstracleHeightGreaterThanCharacterHeight() {
  const tw::CharacterController* cc = mCharacterController.get();
  const float height = cc ? cc->height : 0.0f;
  const float radius = cc ? cc->radius : 0.0f;
  const glm::vec3 centre = transform().position() + (cc ? cc->center : glm::vec3(0.0f));
  const glm::vec3 origin = centre + transform().up() * (height * 0.5f) + transform().forward() * (radius * 0.5f);
  return tw::Physics::raycast(origin, transform().forward(), kObstracleHeightRayLength,
                              tw::Layers::mask({kRoadObstracleLayerName}));
}

void CharacterBasicController::alignObjectWithGround(float rayHeight) {
  const tw::CharacterController* cc = mCharacterController.get();
  const float height = cc ? cc->height : 0.0f;
  const glm::vec3 origin =
      transform().position() + (cc ? cc->center : glm::vec3(0.0f)) - glm::vec3(0.0f, height * 0.5f, 0.0f);
  tw::RaycastHit hit{};
  if (!tw::Physics::raycast(origin, glm::vec3(0.0f, -1.0f, 0.0f), hit, rayHeight, groundMask())) return;
  if (transform().childCount() == 0) return;
  tw::Transform& model = *transform().child(0);
  // The surface normal turned 90 degrees about x: a flat road gives world forward.
  const glm::vec3 along = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)) * glm::normalize(hit.normal);
  const float a = tw::signedAngle(model.forward(), along, glm::vec3(1, 0, 0));
  model.rotate(model.right(), a);
}

LevelManager* CharacterBasicController::getLevelManager() {
  if (!mLevelManager)
    if (tw::GameObject* cam = tw::GameObject::findWithTag("MainCamera")) mLevelManager = cam->getComponent<LevelManager>();
  return mLevelManager.get();
}

void CharacterBasicController::showRunAnimation() { playCharacterIdleAnimation(); }

void CharacterBasicController::transferCharacterData(const CharacterBasicController& other) {
  initialPosition = other.initialPosition;
  initialX = other.initialX;
  initialY = other.initialY;
}

// ---- contacts, power-ups and candy hooks ---------------------------------------------------------

void CharacterBasicController::onControllerColliderHit(const tw::ControllerHit& hit) {
  lastCollidedObjectWithCharacterController = hit.gameObject;
  tw::Log::info("CC Collided with  ", hit.gameObject ? std::string_view(hit.gameObject->name()) : std::string_view(), " ",
                tw::Time::time());
}

void CharacterBasicController::applyFrontCollisionRule() {
  LevelManager* level = getLevelManager();
  if (characterCurrentPower == POWER::HAMMER) {
    tw::GameObject* obstacle = lastCollidedObjectWithCharacterController.get();
    if (!obstacle || obstacle->isGoingAway()) return;
    tw::Engine& engine = tw::Engine::instance();
    if (!hammerPowerDestroyEffect.empty() && engine.templates().has(hammerPowerDestroyEffect)) {
      tw::Transform* parent = level && level->mEffectTransform ? &level->mEffectTransform->transform() : nullptr;
      engine.templates().instantiate(hammerPowerDestroyEffect,
                                     obstacle->transform().position() + glm::vec3(0.0f, 0.5f, 0.0f),
                                     glm::quat(1, 0, 0, 0), parent);
    }
    tw::GameObject::destroy(obstacle);
    if (hammerPowerObstracleDestroy) hammerPowerObstracleDestroy->play();
    return;
  }
  if (isCharacterCollidedObstracleHeightGreaterThanCharacterHeight()) charcaterCollidedFromFrontHeighObstracle();
  else charcaterCollidedFromFront();
  playRandom(hitObstracleAudioSource);
  // Switched off first so a second crash in the same run (after a revive) plays it afresh.
  setObjectActive(crashEffect, false);
  setObjectActive(crashEffect, true);
  if (level) level->onGameOver();
}

void CharacterBasicController::onTriggerEnter(tw::Collider& other) {
  tw::GameObject& o = other.gameObject();
  POWER kind;
  if (o.compareTag("magnet")) kind = POWER::MAGNET;
  else if (o.compareTag("hammer")) kind = POWER::HAMMER;
  else if (o.compareTag("boost")) kind = POWER::BOOST;
  else return;  // candies and tutorial triggers look after themselves

  characterCurrentPower = kind;
  if (powerCollectAudioSource) powerCollectAudioSource->play();
  if (kind == POWER::MAGNET) onMagnetPowerStart();
  else if (kind == POWER::HAMMER) onHammerPowerStart();
  else onBoostPowerStart();
  tw::GameObject::destroy(&o);
  startPowerTimer(kind);
}

void CharacterBasicController::startPowerTimer(POWER kind) {
  // Each pickup has its own timer; a later pickup neither cancels nor extends it.
  delayAction(kPowerDuration, [this, kind] {
    if (characterCurrentPower == kind) characterCurrentPower = POWER::NONE;
    if (kind == POWER::MAGNET) onMagnetPowerEnd();
    else if (kind == POWER::HAMMER) onHammerPowerEnd();
    else onBoostPowerEnd();
  });
}

void CharacterBasicController::showCandyCollectEffect() { setObjectActive(candyCollectEffect, true); }
void CharacterBasicController::showConsecutiveCandyCollectEffect() { setObjectActive(consecutiveCollectEffect, true); }

void CharacterBasicController::setObjectActive(const tw::Ref<tw::GameObject>& object, bool active) {
  if (tw::GameObject* o = object.get(); o && o->activeSelf() != active) o->setActive(active);
}

void CharacterBasicController::boostStart(float& velocityBeforeBoost) {
  velocityBeforeBoost = currentVelocity;
  linearVelocity = currentVelocity + 2.0f;
  if (boostsInForce_++ == 0)
    if (tw::ParticleSystem* trail = boostTrail.get()) trail->play();
  if (LevelManager* level = getLevelManager())
    if (ButtonController* buttons = level->mButtonController.get()) buttons->showCandyMultiplier(2);
}

void CharacterBasicController::boostEnd(float velocityBeforeBoost) {
  linearVelocity = velocityBeforeBoost;
  // The streaks already out fade on their own.
  if (boostsInForce_ > 0 && --boostsInForce_ == 0)
    if (tw::ParticleSystem* trail = boostTrail.get()) trail->stop();
  if (LevelManager* level = getLevelManager())
    if (ButtonController* buttons = level->mButtonController.get()) buttons->hideCandyMultiplier();
}

void CharacterBasicController::boostCandy() {
  if (characterCurrentPower != POWER::BOOST) return;
  if (LevelManager* level = getLevelManager(); level && level->hasGameStat()) level->getGameStat().updateCandyCount(1);
}

void CharacterBasicController::playState(const tw::Ref<tw::Animator>& animator, std::string_view state) {
  if (tw::Animator* a = animator.get()) a->play(state);
}

void CharacterBasicController::showStarsAfterBump(const tw::Ref<tw::GameObject>& stars, bool success) {
  if (success) return;
  setObjectActive(stars, true);
  delayAction(kStarDuration, [stars] { setObjectActive(stars, false); });
}

void CharacterBasicController::lowerCapsule(float height) {
  if (tw::CharacterController* cc = mCharacterController.get()) {
    cc->height = height;
    cc->radius = CharacterControllerRadius();
    cc->center = glm::vec3(0.0f, kSlideCentreY, 0.0f);
  }
}

void CharacterBasicController::restoreCapsule() {
  if (tw::CharacterController* cc = mCharacterController.get()) {
    cc->height = CharacterControllerInitialHeight();
    cc->center = CharacterControllerCentre();
    cc->radius = CharacterControllerRadius();
  }
}

void CharacterBasicController::linkClipEndRelay(tw::Ref<CharacterAnimationEventListner>& relay,
                                                const tw::Ref<tw::Animator>& animator,
                                                charcaterAnimationListenr* listener) {
  if (relay) return;
  tw::Animator* a = animator.get();
  if (!a) return;
  relay = a->gameObject().getComponent<CharacterAnimationEventListner>();
  if (relay) relay->listner = listener;
}

void CharacterBasicController::playRandom(const std::vector<tw::Ref<tw::AudioSource>>& sounds) {
  if (sounds.empty()) return;
  const size_t i = std::min(sounds.size() - 1, static_cast<size_t>(tw::Random::value() * static_cast<float>(sounds.size())));
  if (tw::AudioSource* s = sounds[i].get()) s->play();
}

}  // namespace tarnwick
