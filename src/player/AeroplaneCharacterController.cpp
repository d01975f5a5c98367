/*
 * Turns the character's events into animator states, effect objects and sounds for the plane. The
 * slide spans three events: its start lowers the capsule, moves the candy effect and turns on the
 * sparks, the end of the swipe undoes the first two, and the end of the slide animation turns off
 * the sparks.
 */
#include "src/player/AeroplaneCharacterController.h"

#include "src/player/VehicleEffects.h"

namespace tarnwick {

using Self = AeroplaneCharacterController;

void Self::charcaterCollidedFromFrontHeighObstracle() { setObjectActive(aeroplaneSmokeDestroyEffect, true); }
// Turns off the smoke that the collision handler above switched on, which would otherwise stay on
// after a revive.
void Self::onRevivedGame() { setObjectActive(aeroplaneSmokeDestroyEffect, false); }

void Self::onSwipeLeftStart() { playState(mAeroplaneAnimator, "aeroplane_left_turn"); }
void Self::onSwipeRightStart() { playState(mAeroplaneAnimator, "aeroplane_right_turn"); }
void Self::onSwipeUpStart() { playState(mAeroplaneAnimator, "aeroplane_jump"); }

void Self::onSwipeDownStart() {
  playState(mAeroplaneAnimator, "aeroplane_slide");
  lowerCapsule(vehicle::kSlideHeight);
  shiftCandyEffect(kSlideCandyEffectShift);
  setObjectActive(slideSparkParticleEffect, true);
}

// Restores the capsule and the candy effect whatever the outcome, as the flag is not looked at.
// The sparks are left to onSlideAnimationEnd().
void Self::onSwipeDownEnd(bool /*success*/) {
  restoreCapsule();
  shiftCandyEffect(-kSlideCandyEffectShift);
}

// The two shifts cancel as long as every slide start is followed by its end.
void Self::shiftCandyEffect(const glm::vec3& by) {
  if (tw::GameObject* e = candyCollectEffect.get()) e->transform().setPosition(e->transform().position() + by);
}

void Self::onUpdate() { alignObjectWithGround(vehicle::kAlignRayHeight); }

void Self::onStart() { linkClipEndRelay(mEventListener, mAeroplaneAnimator, this); }

void Self::onCharcaterMoving() { vehicle::startIdleSound(idleAudioSource); }
void Self::onCharcaterStopMoving() { vehicle::stopIdleSound(idleAudioSource); }

void Self::onSlideAnimationEnd() { setObjectActive(slideSparkParticleEffect, false); }

void Self::onMagnetPowerStart() { setObjectActive(magnetGameobject, true); }
void Self::onMagnetPowerEnd() { setObjectActive(magnetGameobject, false); }
void Self::onHammerPowerStart() { setObjectActive(hammerGameobject, true); }
void Self::onHammerPowerEnd() { setObjectActive(hammerGameobject, false); }
void Self::onBoostPowerStart() { boostStart(velocityBeforeBoost); }
void Self::onBoostPowerEnd() { boostEnd(velocityBeforeBoost); }
void Self::onCandyAcquired() { boostCandy(); }

}  // namespace tarnwick
