#pragma once
// The child on a one-wheel board: the board's machine leans into turns and hops, the rider's
// balances, jumps, ducks and falls off; dust flies behind the wheel at speed.

#include "src/player/CharacterBasicController.h"

namespace tarnwick {

class OneWheelCharacterController : public CharacterBasicController {
 public:
  tw::Ref<tw::GameObject> stratDustEffect;       // dust behind the wheel
  tw::Ref<tw::GameObject> characterHitStarHead;  // stars over the rider's head
  tw::Ref<tw::Animator> mOneWheelAnimator;       // the board
  tw::Ref<tw::Animator> mOneWheelCharacterAnimator;  // the rider
  tw::Ref<tw::GameObject> magnetGameobject;
  tw::Ref<tw::GameObject> hammerGameobject;
  float velocityBeforeBoost = 0.0f;

  void showAnimationWhenGameStartSequenceClipStartedPlaying() override;
  void characterNotJumpingAndGrounded() override {}
  void stopEffectWhileJump() override {}
  void playEffectWhileJump() override {}
  void characterFreefallAnimation() override {}
  void charcaterCollidedFromFrontHeighObstracle() override;
  void charcaterCollidedFromFront() override;
  void characterCollidedFromSide() override {}
  void onSwipeLeftStart() override;
  void onSwipeLeftEnd(bool success) override;
  void onSwipeRightStart() override;
  void onSwipeRightEnd(bool success) override;
  void onSwipeUpStart() override;
  void onSwipeUpEnd(bool /*success*/) override {}
  void onSwipeDownStart() override;
  void onSwipeDownEnd(bool success) override;
  void onUpdate() override;
  void onStart() override {}
  void playCharacterIdleAnimation() override;
  void onRevivedGame() override {}
  void onMagnetPowerStart() override;
  void onMagnetPowerEnd() override;
  void onHammerPowerStart() override;
  void onHammerPowerEnd() override;
  void onBoostPowerStart() override;
  void onBoostPowerEnd() override;
  void onCandyAcquired() override;
  void onCharcaterMoving() override {}
  void onCharcaterStopMoving() override {}
};

}  // namespace tarnwick
