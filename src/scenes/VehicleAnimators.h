#pragma once
// The vehicles' animation state machines: every state their controllers play, as real clips,
// each one-shot flowing back into riding when it ends. Built once and shared by every copy.
//
// What each machine drives (child paths under its animator's object):
//   one-wheel board  "" (the board), "wheel"
//   one-wheel rider  the child: "", "torso", "torso/head", "torso/arm_l", "torso/arm_r", "leg_l", "leg_r"
//   scooter          "" (scooter and rider), "front_wheel", "rear_wheel", and the rider as "rider/..."
//   skateboard board "" (the deck), "wheels_front", "wheels_rear"
//   skateboard rider the child, as the one-wheel rider
//   aeroplane        "" (the plane), "propeller", and the pilot as "pilot/..."
//   car              "" (the car), "body", "body/wing_l", "body/wing_r", "wheels"

#include <memory>

#include "engine/animation/AnimatorController.h"

namespace tarnwick {

// Seconds of the clips the controllers' timing leans on.
inline constexpr float kVehicleJumpClipLength = 0.7f;
inline constexpr float kVehicleSlideClipLength = 0.95f;
// Where the riders stand above their animator's parent (deck tops).
inline constexpr float kOneWheelDeckTop = 0.42f;
inline constexpr float kSkateboardDeckTop = 0.2f;

std::shared_ptr<tw::AnimatorController> oneWheelBoardAnimatorController();
std::shared_ptr<tw::AnimatorController> oneWheelRiderAnimatorController();
std::shared_ptr<tw::AnimatorController> scooterAnimatorController();
std::shared_ptr<tw::AnimatorController> skateboardBoardAnimatorController();
std::shared_ptr<tw::AnimatorController> skateboardRiderAnimatorController();
std::shared_ptr<tw::AnimatorController> aeroplaneAnimatorController();
std::shared_ptr<tw::AnimatorController> carAnimatorController();

}  // namespace tarnwick
