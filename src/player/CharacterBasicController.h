#pragma once
// The player character's controller. It owns everything that moves: forward speed ramping to a
// ceiling, three lanes, the authored jump curve, free fall, the distance reported to the run,
// the contact rules and the power-up timers. Variants (the runner on foot, the vehicles) derive
// from it and only decide how things look and sound, through the abstract operations below.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "src/player/CharacterAnimationEventListner.h"
#include "src/player/TouchController.h"

namespace tw {
class Animator;
class AudioSource;
class CharacterController;
class ParticleSystem;
}  // namespace tw

namespace tarnwick {

class LevelManager;
class TutorialCanvasController;

class CharacterBasicController : public tw::Component, public TouchController::swipeDetectListner {
 public:
  enum class POWER : int32_t {
    NONE = 0,    // no power-up in force
    MAGNET = 1,  // nearby candies fly to the character
    HAMMER = 2,  // a front hit smashes the obstacle instead of ending the run
    BOOST = 3,   // ceiling raised by 2 units/s and every candy counts twice
  };

  // How long a power-up lasts (game seconds) and how far ahead the height test looks (units).
  static constexpr float kPowerDuration = 10.0f;
  static constexpr float kObstracleHeightRayLength = 2.0f;
  static constexpr float kGroundRayLength = 10.0f;
  static constexpr float kGroundedDistance = 0.2f;  // ground further below than this is a fall
  static constexpr float kStarDuration = 2.0f;       // s the stars stay up after a side bump
  static constexpr float kSlideCentreY = 0.3f;       // capsule centre while sliding, every variant
  static constexpr float kSlideTime = 1.0f;          // game s the capsule stays lowered

  // Scene configuration (the character template sets these).
  tw::Ref<tw::CharacterController> mCharacterController;
  float linearVelocity = 2.0f;            // units/s: ceiling of the forward speed
  float acceleration = 2.0f;              // units/s^2: rise of the forward speed to the ceiling
  float horizontalSwipeVelocity = 0.5f;   // units/s: lateral speed of a lane change
  float shiftPositioXOnEachSwipe = 3.0f;  // units: lane width
  float shiftPositioYOnEachSwipe = 3.0f;  // units: jump height for a curve value of 1
  glm::vec3 freeFallGravity{0.0f, -5.0f, 0.0f};  // units/s: constant fall velocity
  POWER characterCurrentPower = POWER::NONE;
  std::string hammerPowerDestroyEffect;   // template placed where the hammer smashes
  tw::Ref<tw::GameObject> candyCollectEffect;
  tw::Ref<tw::GameObject> consecutiveCollectEffect;
  tw::Ref<tw::GameObject> crashEffect;      // burst played at a fatal hit
  tw::Ref<tw::ParticleSystem> boostTrail;   // streams behind the child while a boost is in force

  // Internal state.
  tw::Ref<TouchController> mTouchController;
  float currentVelocity = 0.0f;   // units/s
  float initialX = 0.0f;          // world x at creation: the middle lane
  int indexX = 0;                 // lane in or heading for: -1 left, 0 middle, +1 right
  float elapsedTimeX = 0.0f;      // s since the current lateral movement began
  float xPositionFactor = 0.0f;   // lateral position in lane widths from the middle lane
  bool doChangeXPositon = false;  // a lateral movement is in progress
  float targetXPos = 0.0f;        // lane widths: where the lateral movement heads
  float currentXPos = 0.0f;       // lane widths: where it began
  std::function<void(bool)> actionCompleteX;  // finishes the current lane change
  tw::AnimationCurve yMotionCurveJump;        // s since take-off -> height weight
  float initialY = 0.0f;
  int indexY = 0;                 // 1 jumping, -1 after a slide began, 0 after a jump ended
  float elapsedTimeY = 0.0f;      // s since the jump began
  float yPositionFactor = 0.0f;   // current jump weight
  bool doChangeYPositon = false;  // a jump is in progress
  float targetYPos = 0.0f;
  float currentYPos = 0.0f;
  float characterControllerInitialHeight = 0.5f;
  glm::vec3 characterControllerCentre{0.0f};
  float characterControllerRadius = 0.0f;
  glm::vec3 gravity{0.0f};        // units/s: freeFallGravity or zero, chosen each frame
  bool isJumping = false;
  bool doMoveCharacter = false;   // false until the start sequence releases the character
  float lastZPos = 0.0f;
  tw::Ref<LevelManager> mLevelManager;
  tw::Ref<TutorialCanvasController> tutorialCanvasController;
  glm::vec3 initialPosition{0.0f};
  tw::Ref<tw::GameObject> lastCollidedObjectWithCharacterController;
  std::vector<tw::Ref<tw::AudioSource>> jumpAudioSource;
  std::vector<tw::Ref<tw::AudioSource>> slideAudioSource;
  std::vector<tw::Ref<tw::AudioSource>> leftTurnAudioSource;
  std::vector<tw::Ref<tw::AudioSource>> rightTurnAudioSource;
  std::vector<tw::Ref<tw::AudioSource>> hitObstracleAudioSource;
  tw::Ref<tw::AudioSource> charcaterHitFromSideAudio;
  tw::Ref<tw::AudioSource> powerCollectAudioSource;
  tw::Ref<tw::AudioSource> hammerPowerObstracleDestroy;

  // Swipes (from TouchController).
  void onSwipeRight() override;
  void onSwipeLeft() override;
  void onSwipeUp() override;
  void onSwipeDown() override;

  // What the variants implement, in slot order.
  virtual void showAnimationWhenGameStartSequenceClipStartedPlaying() = 0;
  virtual void characterNotJumpingAndGrounded() = 0;
  virtual void stopEffectWhileJump() = 0;
  virtual void playEffectWhileJump() = 0;
  virtual void characterFreefallAnimation() = 0;
  virtual void charcaterCollidedFromFrontHeighObstracle() = 0;
  virtual void charcaterCollidedFromFront() = 0;
  virtual void characterCollidedFromSide() = 0;  // declared only; nothing calls it
  virtual void onSwipeLeftStart() = 0;
  virtual void onSwipeLeftEnd(bool success) = 0;
  virtual void onSwipeRightStart() = 0;
  virtual void onSwipeRightEnd(bool success) = 0;
  virtual void onSwipeUpStart() = 0;
  virtual void onSwipeUpEnd(bool success) = 0;
  virtual void onSwipeDownStart() = 0;
  virtual void onSwipeDownEnd(bool success) = 0;
  virtual void onUpdate() = 0;
  virtual void onStart() = 0;
  virtual void playCharacterIdleAnimation() = 0;
  virtual void onRevivedGame() = 0;
  virtual void onMagnetPowerStart() = 0;
  virtual void onMagnetPowerEnd() = 0;
  virtual void onHammerPowerStart() = 0;
  virtual void onHammerPowerEnd() = 0;
  virtual void onBoostPowerStart() = 0;
  virtual void onBoostPowerEnd() = 0;
  virtual void onCandyAcquired() = 0;
  virtual void onCharcaterMoving() = 0;
  virtual void onCharcaterStopMoving() = 0;

  // Read by other parts of the game.
  int IndexX() const { return indexX; }
  float CharacterControllerInitialHeight() const { return characterControllerInitialHeight; }
  glm::vec3 CharacterControllerCentre() const { return characterControllerCentre; }
  float CharacterControllerRadius() const { return characterControllerRadius; }
  bool DoMoveCharacter() const { return doMoveCharacter; }
  void DoMoveCharacter(bool move) { doMoveCharacter = move; }
  bool IsJumping() const { return isJumping; }
  float getCurrentVelocity() const { return currentVelocity; }
  // Straight-line distance from the start position, all three axes.
  float getCharacterZDisplaceMentFromGameStart() const;
  void showRunAnimation();
  void transferCharacterData(const CharacterBasicController& other);
  // Pitches the visual model (first child) along the road surface; the capsule never turns.
  void alignObjectWithGround(float rayHeight);
  // The run controller on the main camera object, found when first needed.
  LevelManager* getLevelManager();
  // delayAction(delay, action) is the component's own game-time timer: it dies with the object.
  void showCandyCollectEffect();
  void showConsecutiveCandyCollectEffect();
  bool isCharacterCollidedObstracleHeightGreaterThanCharacterHeight();
  // Distance down to road or obstacle from the capsule's bottom; 0 when none within 10 units.
  float getCharacterDistanceFromGround();

  // Engine hooks: creation, the per-frame step and the contact steps.
  void start() override;
  void update() override;
  void onTriggerEnter(tw::Collider& other) override;
  void onControllerColliderHit(const tw::ControllerHit& hit) override;

 protected:
  // One sound of the list, uniformly at random; nothing for an empty list.
  void playRandom(const std::vector<tw::Ref<tw::AudioSource>>& sounds);
  // The power visuals every variant shows alike.
  static void setObjectActive(const tw::Ref<tw::GameObject>& object, bool active);
  void boostStart(float& velocityBeforeBoost);
  void boostEnd(float velocityBeforeBoost);
  void boostCandy();

  // What the variants do alike: play a state by name (a state already playing runs on), the
  // stars after a side bump, the capsule lowered for a slide and restored after it, and the link
  // to the clip-end relay on an animator's object.
  static void playState(const tw::Ref<tw::Animator>& animator, std::string_view state);
  // On an obstructed lane change (success false): stars on, and off kStarDuration later. Every
  // bump starts its own timer; the first to fire puts the stars away.
  void showStarsAfterBump(const tw::Ref<tw::GameObject>& stars, bool success);
  // Height as given, radius as captured at creation, centre kSlideCentreY above the feet.
  void lowerCapsule(float height);
  // Height, centre and radius as captured at creation.
  void restoreCapsule();
  // Once: the relay of the animator's object, with listener as its listener. Without a relay on
  // that object the clip ends go nowhere.
  static void linkClipEndRelay(tw::Ref<CharacterAnimationEventListner>& relay, const tw::Ref<tw::Animator>& animator,
                               charcaterAnimationListenr* listener);

 private:
  void changeLane(int direction);
  void lateralStep(float dt);
  void verticalStep(float dt);
  void applyFrontCollisionRule();
  void startPowerTimer(POWER kind);
  void dismissTutorial();
  uint32_t moveCapsule(const glm::vec3& displacement);

  int boostsInForce_ = 0;  // overlapping boosts keep the trail up until the last one ends
};

using POWER = CharacterBasicController::POWER;

}  // namespace tarnwick
