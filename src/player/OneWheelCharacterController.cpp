/*
 * Splits each callback between two animators, one for the board and one for the rider. Turns move
 * only the board, a jump moves both, and slides, falls, idling and the start sequence move only
 * the rider. Each update also sets the dust from the current speed and aligns the object with the
 * ground.
 */
#include "src/player/OneWheelCharacterController.h"

#include "src/player/VehicleEffects.h"

namespace tarnwick {

void OneWheelCharacterController::showAnimationWhenGameStartSequenceClipStartedPlaying() {
  playState(mOneWheelCharacterAnimator, "one_wheel_idle_90_degree_rotate");
}

void OneWheelCharacterController::charcaterCollidedFromFrontHeighObstracle() {
  // Falls play on the rider's animator alone, so the board keeps whatever state it was in.
  playState(mOneWheelCharacterAnimator, "hit_from_front_heigh");
}
void OneWheelCharacterController::charcaterCollidedFromFront() { playState(mOneWheelCharacterAnimator, "hit_from_front_low"); }

void OneWheelCharacterController::onSwipeLeftStart() { playState(mOneWheelAnimator, "one_wheel_left_turn"); }
void OneWheelCharacterController::onSwipeLeftEnd(bool success) { showStarsAfterBump(characterHitStarHead, success); }
void OneWheelCharacterController::onSwipeRightStart() { playState(mOneWheelAnimator, "one_wheel_right_turn"); }
void OneWheelCharacterController::onSwipeRightEnd(bool success) { showStarsAfterBump(characterHitStarHead, success); }

void OneWheelCharacterController::onSwipeUpStart() {
  // Both animators must be started in the same call, or the rider would leave the board out of
  // step with its hop.
  playState(mOneWheelAnimator, "on_wheel_jump");
  playState(mOneWheelCharacterAnimator, "one_wheel_character_jump");
}

void OneWheelCharacterController::onSwipeDownStart() {
  playState(mOneWheelCharacterAnimator, "one_wheel_character_slide");
  // The height is shared with the other vehicle controllers, so changing the constant alters their
  // slides too. onSwipeDownEnd is the counterpart that undoes this.
  lowerCapsule(vehicle::kSlideHeight);
}
void OneWheelCharacterController::onSwipeDownEnd(bool /*success*/) { restoreCapsule(); }

void OneWheelCharacterController::onUpdate() {
  // Dust only while the wheel is on the road at speed.
  setObjectActive(stratDustEffect, currentVelocity > vehicle::kEffectSpeed && !IsJumping());
  // Runs on every update, in the air as well, since only the dust depends on IsJumping.
  alignObjectWithGround(vehicle::kAlignRayHeight);
}

void OneWheelCharacterController::playCharacterIdleAnimation() { playState(mOneWheelCharacterAnimator, "one_wheel_idle"); }

void OneWheelCharacterController::onMagnetPowerStart() { setObjectActive(magnetGameobject, true); }
void OneWheelCharacterController::onMagnetPowerEnd() { setObjectActive(magnetGameobject, false); }
void OneWheelCharacterController::onHammerPowerStart() { setObjectActive(hammerGameobject, true); }
void OneWheelCharacterController::onHammerPowerEnd() { setObjectActive(hammerGameobject, false); }
// Start and end receive the same velocityBeforeBoost, so the two calls belong together as a pair.
void OneWheelCharacterController::onBoostPowerStart() { boostStart(velocityBeforeBoost); }
void OneWheelCharacterController::onBoostPowerEnd() { boostEnd(velocityBeforeBoost); }
void OneWheelCharacterController::onCandyAcquired() { boostCandy(); }

}  // namespace tarnwick
