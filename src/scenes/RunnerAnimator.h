#pragma once
// The runner's animation state machine: every state the on-foot controller plays, as clips that
// swing the model's limbs, with the clip-end events of the jumps and slides.
//
// The model the clips drive (child names under the animator's object):
//   "" (the model root), "torso", "torso/head", "torso/arm_l", "torso/arm_r", "leg_l", "leg_r"

#include <memory>

#include "engine/animation/AnimatorController.h"

namespace tarnwick {

// Seconds of the clips the character's timing depends on.
inline constexpr float kRunnerJumpClipLength = 0.7f;
inline constexpr float kRunnerSlideClipLength = 0.95f;

// Built once and shared by every runner.
std::shared_ptr<tw::AnimatorController> runnerAnimatorController();
// The child waiting in the garage: breathing, bouncing on its toes, a wave now and then.
std::shared_ptr<tw::AnimatorController> runnerMenuAnimatorController();

}  // namespace tarnwick
