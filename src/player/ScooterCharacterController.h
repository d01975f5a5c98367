#pragma once
// The child on a motor scooter: one machine for scooter and rider, exhaust smoke at speed, an
// engine hum while it moves, and a glowing, smoking body after a crash until a revive.

#include "src/player/CharacterBasicController.h"

namespace tw {
class MeshRenderer;
}

namespace tarnwick {

class ScooterCharacterController : public CharacterBasicController {
 public:
  tw::Ref<tw::GameObject> scooterSmokeExhaustEffect;  // exhaust smoke
  tw::Ref<tw::GameObject> scooterSmokeDestroyEffect;  // crash smoke
  tw::Ref<tw::GameObject> characterHitStarHead;
  tw::Ref<tw::MeshRenderer> scooterMeshRenderer;      // the body that glows after a crash
  tw::Ref<tw::Animator> mScooterAnimator;
  tw::Ref<tw::GameObject> magnetGameobject;
  tw::Ref<tw::GameObject> hammerGameobject;
  tw::Ref<tw::AudioSource> idleAudioSource;           // engine sound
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
