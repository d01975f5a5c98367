/*
 * Runs scooter and rider from a single animator, so each move needs just one clip. The crash look
 * is a lasting state: either front collision switches it on and onRevivedGame switches it off. The
 * engine sound follows the moving and stop-moving callbacks, while the exhaust is worked out
 * afresh from the speed on every update.
 */
#include "src/player/ScooterCharacterController.h"

#include "src/player/VehicleEffects.h"

namespace tarnwick {

using Self = ScooterCharacterController;

void Self::showAnimationWhenGameStartSequenceClipStartedPlaying() { playState(mScooterAnimator, "scooter_idle_start_anim"); }

// No fall clip is played: the glow and smoke stand for the crash, and they look the same for high
// and low obstacles.
void Self::charcaterCollidedFromFrontHeighObstracle() { vehicle::setCrashLook(scooterMeshRenderer, scooterSmokeDestroyEffect, true); }
void Self::charcaterCollidedFromFront() { vehicle::setCrashLook(scooterMeshRenderer, scooterSmokeDestroyEffect, true); }
// Passes the same renderer and smoke as the collisions, with false, so exactly what they switched
// on is undone.
void Self::onRevivedGame() { vehicle::setCrashLook(scooterMeshRenderer, scooterSmokeDestroyEffect, false); }

void Self::onSwipeLeftStart() { playState(mScooterAnimator, "scooter_left_turn"); }
void Self::onSwipeLeftEnd(bool success) { showStarsAfterBump(characterHitStarHead, success); }
void Self::onSwipeRightStart() { playState(mScooterAnimator, "scooter_right_turn"); }
void Self::onSwipeRightEnd(bool success) { showStarsAfterBump(characterHitStarHead, success); }
void Self::onSwipeUpStart() { playState(mScooterAnimator, "scooter_jump"); }

void Self::onSwipeDownStart() {
  playState(mScooterAnimator, "scooter_slide");
  // Stays lowered until onSwipeDownEnd runs; the end of the clip does not restore it.
  lowerCapsule(vehicle::kSlideHeight);
}
void Self::onSwipeDownEnd(bool /*success*/) { restoreCapsule(); }

void Self::onUpdate() {
  // Exhaust at speed, in the air too.
  setObjectActive(scooterSmokeExhaustEffect, currentVelocity > vehicle::kEffectSpeed);
  alignObjectWithGround(vehicle::kAlignRayHeight);
}

// Must be matched by onCharcaterStopMoving, the only place in this class that stops the sound.
void Self::onCharcaterMoving() { vehicle::startIdleSound(idleAudioSource); }
void Self::onCharcaterStopMoving() { vehicle::stopIdleSound(idleAudioSource); }

void Self::onMagnetPowerStart() { setObjectActive(magnetGameobject, true); }
void Self::onMagnetPowerEnd() { setObjectActive(magnetGameobject, false); }
void Self::onHammerPowerStart() { setObjectActive(hammerGameobject, true); }
void Self::onHammerPowerEnd() { setObjectActive(hammerGameobject, false); }
void Self::onBoostPowerStart() { boostStart(velocityBeforeBoost); }
void Self::onBoostPowerEnd() { boostEnd(velocityBeforeBoost); }
void Self::onCandyAcquired() { boostCandy(); }

}  // namespace tarnwick
