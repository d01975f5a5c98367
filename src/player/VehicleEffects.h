#pragma once
// What the vehicles share beyond the character base: the slide capsule, the ground alignment ray,
// the speed above which exhaust and dust show, the crash look of a glowing body with smoke, and
// the engine sound that runs while the vehicle moves.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace tw {
class AudioSource;
class MeshRenderer;
}  // namespace tw

namespace tarnwick::vehicle {

inline constexpr float kSlideHeight = 0.3f;     // capsule height while sliding (the runner: 0.5)
inline constexpr float kAlignRayHeight = 0.5f;  // ray length of the per-frame ground alignment
inline constexpr float kEffectSpeed = 3.0f;     // units/s: exhaust and dust show only above this

// The body's material property "_EmissionFactor" at 1 or 0, and the crash smoke on or off.
void setCrashLook(const tw::Ref<tw::MeshRenderer>& body, const tw::Ref<tw::GameObject>& smoke, bool on);
// Starts the engine sound if it is not playing ("Play idle audio"); stops it if it is ("Stop idle audio").
void startIdleSound(const tw::Ref<tw::AudioSource>& idle);
void stopIdleSound(const tw::Ref<tw::AudioSource>& idle);

}  // namespace tarnwick::vehicle
