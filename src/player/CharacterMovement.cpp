/*
 * Answers the shared controller's callbacks by playing the runner's clips, switching effects and
 * changing the capsule. Clip changes go through play, except on landing, where the current state
 * is checked first. A slide spans three calls: onSwipeDownStart lowers the capsule, onSwipeDownEnd
 * restores it, and onSlideAnimationEnd stops the dust.
 */
#include "src/player/CharacterMovement.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"

namespace tarnwick {

void CharacterMovement::showAnimationWhenGameStartSequenceClipStartedPlaying() { play("rotate_90_degree_to_chase"); }

void CharacterMovement::characterNotJumpingAndGrounded() {
  // Back to running only after a fall: a hit or a turn in progress is left to finish.
  if (tw::Animator* a = mCharacterAnimator.get(); a && a->currentStateName(0) == "freefall_jump") a->play("running");
}

void CharacterMovement::stopEffectWhileJump() { setObjectActive(windLineJumpEffect, false); }
void CharacterMovement::playEffectWhileJump() { setObjectActive(windLineJumpEffect, true); }
void CharacterMovement::characterFreefallAnimation() { play("freefall_jump"); }
void CharacterMovement::charcaterCollidedFromFrontHeighObstracle() { play("hit_from_front_heigh"); }
void CharacterMovement::charcaterCollidedFromFront() { play("hit_from_front_low"); }
void CharacterMovement::characterCollidedFromSide() {}

void CharacterMovement::onSwipeLeftStart() { play("left_turn"); }
void CharacterMovement::onSwipeLeftEnd(bool success) { showStarsAfterBump(characterHitStarHead, success); }
void CharacterMovement::onSwipeRightStart() { play("right_turn"); }
void CharacterMovement::onSwipeRightEnd(bool success) { showStarsAfterBump(characterHitStarHead, success); }

void CharacterMovement::onSwipeUpStart() {
  // One draw chooses among three clips, so the limits are cumulative: 0.3 gives jump, 0.5 fails
  // the first test and gives jump_1, and 0.9 gives jump_2.
  const float r = tw::Random::value();
  play(r < 0.4f ? "jump" : r < 0.8f ? "jump_1" : "jump_2");
}

// The jump start changes only the clip, so there is no capsule to restore here, unlike after a
// slide.
void CharacterMovement::onSwipeUpEnd(bool /*success*/) {}

void CharacterMovement::onSwipeDownStart() {
  // The same draw picks the clip and decides about dust: 0.2 gives slide and 0.5 gives slide_1,
  // both with dust, while 0.9 gives slide_2.
  const float r = tw::Random::value();
  if (r < 0.85f) {
    play(r < 0.3f ? "slide" : "slide_1");
    // The dust asset plays when switched on and switches itself off once its particles are gone.
    if (tw::ParticleSystem* dust = mSlideEffectParticleSystem.get(); dust && !dust->gameObject().activeSelf())
      dust->gameObject().setActive(true);
  } else {
    play("slide_2");  // the knee slide kicks up no dust
  }
  // Kept outside the branches because the capsule must shrink whichever clip was drawn.
  lowerCapsule(kSlideHeight);
}

void CharacterMovement::onSwipeDownEnd(bool /*success*/) { restoreCapsule(); }

void CharacterMovement::onUpdate() {
  if (tw::Animator* a = mCharacterAnimator.get()) {
    // A linearVelocity of zero or less cannot be divided by, so it counts as full speed. With
    // linearVelocity 10, a currentVelocity of 6 gives 0.6, 3 gives 0.3 and is raised to 0.5, and
    // 12 is capped at 1.
    const float ratio = linearVelocity > 0.0f ? currentVelocity / linearVelocity : 1.0f;
    a->setFloat("speed_running", std::clamp(ratio, 0.5f, 1.0f));
  }
}

void CharacterMovement::onStart() { linkClipEndRelay(mEventListener, mCharacterAnimator, this); }

void CharacterMovement::playCharacterIdleAnimation() { play("running"); }
void CharacterMovement::onRevivedGame() { play("running"); }

void CharacterMovement::onMagnetPowerStart() { setObjectActive(magnetGameobject, true); }
void CharacterMovement::onMagnetPowerEnd() { setObjectActive(magnetGameobject, false); }
void CharacterMovement::onHammerPowerStart() { setObjectActive(hammerGameobject, true); }
void CharacterMovement::onHammerPowerEnd() { setObjectActive(hammerGameobject, false); }
void CharacterMovement::onBoostPowerStart() { boostStart(velocityBeforeBoost); }
void CharacterMovement::onBoostPowerEnd() { boostEnd(velocityBeforeBoost); }
void CharacterMovement::onCandyAcquired() { boostCandy(); }
void CharacterMovement::onCharcaterMoving() {}
void CharacterMovement::onCharcaterStopMoving() {}

void CharacterMovement::onSlideAnimationEnd() {
  // The knee slide may leave the dust idle, so it is stopped only while playing. The capsule is
  // left to onSwipeDownEnd.
  if (tw::ParticleSystem* dust = mSlideEffectParticleSystem.get(); dust && dust->isPlaying()) dust->stop();
  tw::Log::info("Slide end");
}

void CharacterMovement::onJumpAnimationEnd() { tw::Log::info("jump end"); }

}  // namespace tarnwick
