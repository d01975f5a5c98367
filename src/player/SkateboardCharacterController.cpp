/*
 * Keeps a board and its rider in step through two animators. Turns and jumps start a clip on both,
 * while slides, falls, idling and the start sequence use only the rider's. A slide also lowers the
 * capsule until onSwipeDownEnd, and each update aligns the object with the ground.
 */
#include "src/player/SkateboardCharacterController.h"

#include "src/player/VehicleEffects.h"

namespace tarnwick {

using Self = SkateboardCharacterController;

void Self::showAnimationWhenGameStartSequenceClipStartedPlaying() {
  playState(mSkateboardCharacterAnimator, "skateboard_idle_90_degree");
}

void Self::charcaterCollidedFromFrontHeighObstracle() { playState(mSkateboardCharacterAnimator, "hit_from_front_heigh"); }
void Self::charcaterCollidedFromFront() { playState(mSkateboardCharacterAnimator, "hit_from_front_low"); }

// The turn smoke switches itself off once its puff has played.
void Self::onSwipeLeftStart() {
  // The left and right handlers mirror each other, so a change to one usually belongs in the other
  // as well.
  playState(mSkateboardAnimator, "skateboard_left_turn");
  playState(mSkateboardCharacterAnimator, "skate_character_left_turn");
  // Only switched on here, never off, because the effect ends itself; the same object serves both
  // directions.
  setObjectActive(skateBoardSlideSmokeEffect, true);
}
void Self::onSwipeLeftEnd(bool success) { showStarsAfterBump(characterHitStarHead, success); }
void Self::onSwipeRightStart() {
  playState(mSkateboardAnimator, "skateboard_right_turn");
  playState(mSkateboardCharacterAnimator, "skate_character_right_turn");
  setObjectActive(skateBoardSlideSmokeEffect, true);
}
void Self::onSwipeRightEnd(bool success) { showStarsAfterBump(characterHitStarHead, success); }

void Self::onSwipeUpStart() {
  // Started together with the rider's clip so that board and rider leave the ground as one.
  playState(mSkateboardAnimator, "skateboard_jump");
  playState(mSkateboardCharacterAnimator, "skate_character_jump");
}

void Self::onSwipeDownStart() {
  // The board has no slide clip here, so its animator stays in its current state while the rider
  // crouches.
  playState(mSkateboardCharacterAnimator, "skate_character_slide");
  lowerCapsule(vehicle::kSlideHeight);
}
void Self::onSwipeDownEnd(bool /*success*/) { restoreCapsule(); }

void Self::onUpdate() { alignObjectWithGround(vehicle::kAlignRayHeight); }

// Idling on the board means pushing along, and only the rider's animator takes part.
void Self::playCharacterIdleAnimation() { playState(mSkateboardCharacterAnimator, "skateboarding_leg_push"); }

void Self::onMagnetPowerStart() { setObjectActive(magnetGameobject, true); }
void Self::onMagnetPowerEnd() { setObjectActive(magnetGameobject, false); }
void Self::onHammerPowerStart() { setObjectActive(hammerGameobject, true); }
void Self::onHammerPowerEnd() { setObjectActive(hammerGameobject, false); }
void Self::onBoostPowerStart() { boostStart(velocityBeforeBoost); }
void Self::onBoostPowerEnd() { boostEnd(velocityBeforeBoost); }
void Self::onCandyAcquired() { boostCandy(); }

}  // namespace tarnwick
