/*
 * Gives the base controller's hooks their car form through animator states, effect objects, engine
 * sound and crash look. The base does the moving and decides when each hook runs; only the slide
 * touches collision, by lowering the capsule until its end hook restores it.
 */
#include "src/player/CarCharacterController.h"

#include "src/player/VehicleEffects.h"

namespace tarnwick {

using Self = CarCharacterController;

void Self::charcaterCollidedFromFrontHeighObstracle() { vehicle::setCrashLook(carMeshRenderer, carSmokeDestroyEffect, true); }
void Self::charcaterCollidedFromFront() { vehicle::setCrashLook(carMeshRenderer, carSmokeDestroyEffect, true); }
void Self::onRevivedGame() { vehicle::setCrashLook(carMeshRenderer, carSmokeDestroyEffect, false); }

// Both in the same frame: the wings (their own layer) and the body's hop.
void Self::onSwipeUpStart() {
  playState(mCarCharacterAnimator, "wing_in_out");
  playState(mCarCharacterAnimator, "car_jump");
}

void Self::onSwipeDownStart() {
  playState(mCarCharacterAnimator, "car_slide");
  lowerCapsule(vehicle::kSlideHeight);
}
// Called by the base's timer, one game second after the swipe.
void Self::onSwipeDownEnd(bool /*success*/) { restoreCapsule(); }

void Self::onUpdate() {
  // Runs only in a live run, so the exhaust keeps its last state once the run stops.
  setObjectActive(carSmokeExhaustEffect, currentVelocity > vehicle::kEffectSpeed);
  alignObjectWithGround(vehicle::kAlignRayHeight);
}

void Self::onCharcaterMoving() { vehicle::startIdleSound(idleAudioSource); }
void Self::onCharcaterStopMoving() { vehicle::stopIdleSound(idleAudioSource); }

void Self::onMagnetPowerStart() { setObjectActive(magnetGameobject, true); }
void Self::onMagnetPowerEnd() { setObjectActive(magnetGameobject, false); }
void Self::onHammerPowerStart() { setObjectActive(hammerGameobject, true); }
void Self::onHammerPowerEnd() { setObjectActive(hammerGameobject, false); }
// Caught at 6 units/s, a boost sets the ceiling to 8; its end returns it to 6.
void Self::onBoostPowerStart() { boostStart(velocityBeforeBoost); }
void Self::onBoostPowerEnd() { boostEnd(velocityBeforeBoost); }
void Self::onCandyAcquired() { boostCandy(); }

}  // namespace tarnwick
