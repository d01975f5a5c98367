/*
 * Joins the shared controller's callbacks and the clip-end callbacks in one object, so both work
 * on the same references. The class reads those references but does not assign them, and its
 * methods act only when called.
 */
#pragma once
// The child running on foot: the runner's animations, effects and capsule shapes on top of the
// shared motion of CharacterBasicController.

#include "src/player/CharacterAnimationEventListner.h"
#include "src/player/CharacterBasicController.h"

namespace tw {
class Animator;
class ParticleSystem;
}  // namespace tw

namespace tarnwick {

// The second base is what lets onStart hand this object to the clip-end relay as the receiver.
class CharacterMovement : public CharacterBasicController,
                          public CharacterAnimationEventListner::charcaterAnimationListenr {
 public:
  // Applies to all three slide clips. The vehicle controllers use vehicle::kSlideHeight instead.
  static constexpr float kSlideHeight = 0.5f;  // capsule height while sliding

  tw::Ref<tw::Animator> mCharacterAnimator;
  tw::Ref<tw::GameObject> characterHitStarHead;
  tw::Ref<tw::ParticleSystem> mSlideEffectParticleSystem;
  tw::Ref<tw::GameObject> windLineJumpEffect;
  tw::Ref<tw::GameObject> magnetGameobject;
  tw::Ref<tw::GameObject> hammerGameobject;
  // Read by this class only in onStart, so assigning it later does not link the relay again.
  tw::Ref<CharacterAnimationEventListner> mEventListener;
  // Passed to both boostStart and boostEnd; nothing else in this class touches it, and a write
  // between the two calls would disturb the pair.
  float velocityBeforeBoost = 0.0f;

  void showAnimationWhenGameStartSequenceClipStartedPlaying() override;
  void characterNotJumpingAndGrounded() override;
  void stopEffectWhileJump() override;
  void playEffectWhileJump() override;
  void characterFreefallAnimation() override;
  void charcaterCollidedFromFrontHeighObstracle() override;
  void charcaterCollidedFromFront() override;
  void characterCollidedFromSide() override;
  void onSwipeLeftStart() override;
  void onSwipeLeftEnd(bool success) override;
  void onSwipeRightStart() override;
  void onSwipeRightEnd(bool success) override;
  void onSwipeUpStart() override;
  void onSwipeUpEnd(bool success) override;
  void onSwipeDownStart() override;
  void onSwipeDownEnd(bool success) override;
  void onUpdate() override;
  void onStart() override;
  void playCharacterIdleAnimation() override;
  void onRevivedGame() override;
  void onMagnetPowerStart() override;
  void onMagnetPowerEnd() override;
  void onHammerPowerStart() override;
  void onHammerPowerEnd() override;
  void onBoostPowerStart() override;
  void onBoostPowerEnd() override;
  void onCandyAcquired() override;
  void onCharcaterMoving() override;
  void onCharcaterStopMoving() override;

  void onSlideAnimationEnd() override;
  void onJumpAnimationEnd() override;

 private:
  // Binds the runner's single animator, so callers name only the state.
  void play(const char* state) { playState(mCharacterAnimator, state); }
};

}  // namespace tarnwick
