#pragma once
// The school bus that leaves without the child at the start of every run. It accelerates down
// the road, waits when it is too far ahead of the child and sets off again when the child comes
// close, and looks ahead for obstacles, walking lane by lane to the leftmost free one.
//
// Lanes: -1 left, 0 middle, 1 right; X = initialX + xPositionFactor * shiftPositioXOnShift.
//
//   look-ahead     on --(obstacle ahead)--> walking lanes --(1.2 s after the last step)--> on
//   driving        driving --(gap > max)--> waiting --(gap < min: exhaust shown)--> driving
//   lateral        in lane --(moveLeft / moveRight)--> changing --(t > 1)--> in lane

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class Animator;
class ParticleSystem;
}  // namespace tw

namespace tarnwick {

class LevelManager;
class RecycleMesh;

class SchoolBusController : public tw::Component {
 public:
  static constexpr float kLaneStepWait = 0.2f;        // game s between the steps of a lane walk
  static constexpr float kLookAheadRestDelay = 1.0f;  // game s after the walk before looking again

  tw::Ref<tw::Animator> busAnimator;
  float linearVelocity = 6.0f;            // units/s: top speed
  float acceleration = 2.0f;              // units/s^2
  float horizontalShiftVelocity = 0.5f;   // units/s: lateral speed of a lane change
  float shiftPositioXOnShift = 3.0f;      // units: lane spacing
  float avoidObstracleInAdvance = 1.0f;   // units of look-ahead beyond the bus's own length
  // Units below the bus's origin of a second, low set of rays: the origin sits high enough to
  // see vans, cars and overhead beams, but a low barrier lies under it.
  float lowLookAheadDrop = 0.0f;
  float characterBusMaxDistance = 50.0f;  // units: farther ahead than this, the bus waits
  float characterBusMinDistance = 10.0f;  // units: nearer than this (or behind), it drives
  tw::Ref<tw::ParticleSystem> mExhaustParticleSystem;

  void moveLeft();
  void moveRight();

  void awake() override;
  void update() override;

  // State, readable for tests and the tools.
  int laneIndex() const { return indexX; }
  float lanePosition() const { return xPositionFactor; }
  float currentVelocity() const { return busCurrentVelocity; }
  bool isDriving() const { return doMoveBus; }
  bool isLookingAhead() const { return doRaycast; }
  bool isChangingLane() const { return doChangeXPositon; }

 private:
  void rayCastFront();
  void moveBusPosoitionWRTShiftIndex(int shift, float wait);
  void startLaneChange(int newIndex, const char* state, const char* logPrefix);
  void findReferences();

  float busCurrentVelocity = 0.0f;
  float initialX = 0.0f;
  int indexX = 1;
  float elapsedTimeX = 0.0f;
  float xPositionFactor = 1.0f;
  bool doChangeXPositon = false;
  float targetXPos = 0.0f;
  float currentXPos = 0.0f;
  tw::Ref<RecycleMesh> mRecycleMesh;
  tw::Ref<LevelManager> mLevelManager;
  bool doRaycast = true;
  bool doMoveBus = true;
};

}  // namespace tarnwick
