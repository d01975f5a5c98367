#pragma once
// The child on a skateboard: the board's machine carves turns and pops ollies, the rider's pushes,
// leans, jumps, crouches and falls off; smoke puffs from under the board in turns.

#include "src/player/CharacterBasicController.h"

namespace tarnwick {

class SkateboardCharacterController : public CharacterBasicController {
 public:
  tw::Ref<tw::GameObject> characterHitStarHead;
  tw::Ref<tw::GameObject> skateBoardSlideSmokeEffect;  // smoke under the board in turns
  tw::Ref<tw::Animator> mSkateboardAnimator;           // the board
  tw::Ref<tw::Animator> mSkateboardCharacterAnimator;  // the rider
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
