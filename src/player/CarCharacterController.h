#pragma once
// The child in a little car: wings fold out for a jump, the body ducks for a slide, exhaust at
// speed, an engine hum while it moves, and a glowing, smoking body after a crash until a revive.
// Lane changes are just steering: no animation and no stars.

#include "src/player/CharacterBasicController.h"

namespace tw {
class MeshRenderer;
}

namespace tarnwick {

class CarCharacterController : public CharacterBasicController {
 public:
  tw::Ref<tw::GameObject> carSmokeExhaustEffect;
  tw::Ref<tw::GameObject> carSmokeDestroyEffect;
  tw::Ref<tw::MeshRenderer> carMeshRenderer;     // the body that glows after a crash
  tw::Ref<tw::Animator> mCarCharacterAnimator;   // body on layer 0, wings on layer 1
  tw::Ref<tw::GameObject> magnetGameobject;
  tw::Ref<tw::GameObject> hammerGameobject;
  tw::Ref<tw::AudioSource> idleAudioSource;
  float velocityBeforeBoost = 0.0f;

  void showAnimationWhenGameStartSequenceClipStartedPlaying() override {}
  void characterNotJumpingAndGrounded() override {}
  void stopEffectWhileJump() override {}
  void playEffectWhileJump() override {}
  void characterFreefallAnimation() override {}
  void charcaterCollidedFromFrontHeighObstracle() override;
  void charcaterCollidedFromFront() override;
  void characterCollidedFromSide() override {}
  void onSwipeLeftStart() override {}
  void onSwipeLeftEnd(bool /*success*/) override {}
  void onSwipeRightStart() override {}
  void onSwipeRightEnd(bool /*success*/) override {}
  void onSwipeUpStart() override;
  void onSwipeUpEnd(bool /*success*/) override {}
  void onSwipeDownStart() override;
  void onSwipeDownEnd(bool success) override;
  void onUpdate() override;
  void onStart() override {}
  void playCharacterIdleAnimation() override {}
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
};

}  // namespace tarnwick
