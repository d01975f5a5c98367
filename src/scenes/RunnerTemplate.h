#pragma once
// The on-foot runner: a blocky child with a backpack, limbs on their own pivots so the clips can
// swing them, a capsule mover, the runner controller, its effects, power-up props and sounds.

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

namespace tarnwick {

inline constexpr const char* kRunnerTemplate = "runner";
inline constexpr const char* kRunnerMenuTemplate = "runner_menu";
inline constexpr const char* kHammerSmashTemplate = "hammer_smash_effect";

// Tuned for the game scene (the controller's own defaults are the slow reference values).
struct RunnerTuning {
  float linearVelocity = 8.0f;            // units/s at the start; the difficulty ramp raises it
  float acceleration = 4.0f;              // units/s^2: full speed two seconds after release
  float horizontalSwipeVelocity = 15.0f;  // units/s: a 3-unit lane change in 0.2 s
  float shiftPositioYOnEachSwipe = 2.1f;  // units at the top of the jump
  float capsuleHeight = 1.7f;
  float capsuleRadius = 0.25f;
};

class CharacterMovement;

// Builds the runner around a controller already on root (CharacterMovement or a subclass).
void buildRunner(tw::GameObject& root, const RunnerTuning& tuning, CharacterMovement& runner);

// Registers the runner, its garage model and the hammer smash effect.
void registerRunnerTemplates(tw::Templates& templates, const RunnerTuning& tuning = {});

}  // namespace tarnwick
