#pragma once
// The child in a little propeller plane taxiing down the road: it banks into turns, hops, slides
// on its belly in a shower of sparks, smokes after hitting something taller than itself, and its
// engine hums while it moves.

#include "src/player/CharacterAnimationEventListner.h"
#include "src/player/CharacterBasicController.h"

namespace tarnwick {

class AeroplaneCharacterController : public CharacterBasicController,
                                     public CharacterAnimationEventListner::charcaterAnimationListenr {
 public:
  // The candy burst moves down and back while the plane lies low in a slide.
  static constexpr glm::vec3 kSlideCandyEffectShift{0.0f, -0.1f, -0.3f};

  tw::Ref<tw::GameObject> aeroplaneSmokeDestroyEffect;  // crash smoke
  tw::Ref<tw::GameObject> slideSparkParticleEffect;     // sparks while sliding
  tw::Ref<tw::Animator> mAeroplaneAnimator;
  tw::Ref<tw::GameObject> magnetGameobject;
  tw::Ref<tw::GameObject> hammerGameobject;
  tw::Ref<tw::AudioSource> idleAudioSource;             // engine sound
  tw::Ref<CharacterAnimationEventListner> mEventListener;
  float velocityBeforeBoost = 0.0f;

  void showAnimationWhenGameStartSequenceClipStartedPlaying() override {}
  void characterNotJumpingAndGrounded() override {}
  void stopEffectWhileJump() override {}
  void playEffectWhileJump() override {}
  void characterFreefallAnimation() override {}
  void charcaterCollidedFromFrontHeighObstracle() override;
  void charcaterCollidedFromFront() override {}  // a low hit shows nothing of its own
  void characterCollidedFromSide() override {}
  void onSwipeLeftStart() override;
  void onSwipeLeftEnd(bool /*success*/) override {}
  void onSwipeRightStart() override;
  void onSwipeRightEnd(bool /*success*/) override {}
  void onSwipeUpStart() override;
  void onSwipeUpEnd(bool /*success*/) override {}
  void onSwipeDownStart() override;
  void onSwipeDownEnd(bool success) override;
  void onUpdate() override;
  void onStart() override;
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

  void onSlideAnimationEnd() override;
  void onJumpAnimationEnd() override {}

 private:
  void shiftCandyEffect(const glm::vec3& by);
};

}  // namespace tarnwick
