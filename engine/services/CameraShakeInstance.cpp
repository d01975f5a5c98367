/*
 * Turns elapsed time into a fading three-axis wobble: each update samples the noise at the current
 * tick, moves the envelope, then advances the tick.
 */
#include "engine/services/CameraShakeInstance.h"

#include "engine/services/PerlinNoise.h"

namespace tw {

// Without a fade-in time the shake starts at full strength, already in its fade-out.
CameraShakeInstance::CameraShakeInstance(float magnitude_, float roughness_, float fadeInTime, float fadeOutTime,
                                         float seedTick, const glm::vec3& positionInfluence_,
                                         const glm::vec3& rotationInfluence_)
    : magnitude(magnitude_),
      roughness(roughness_),
      positionInfluence(positionInfluence_),
      rotationInfluence(rotationInfluence_),
      fadeInTime_(fadeInTime),
      fadeOutTime_(fadeOutTime),
      tick_(seedTick),
      envelope_(fadeInTime > 0.0f ? 0.0f : 1.0f),
      fadingIn_(fadeInTime > 0.0f) {}

glm::vec3 CameraShakeInstance::update(float dt) {
  if (dt < 0.0f) dt = 0.0f;
  // Three decorrelated tracks through the same noise plane.
  const glm::vec3 wobble(PerlinNoise::noise(tick_, 0.0f) - 0.5f, PerlinNoise::noise(0.0f, tick_) - 0.5f,
                         PerlinNoise::noise(tick_, tick_) - 0.5f);
  if (fadingIn_) {
    envelope_ += dt / fadeInTime_;
    if (envelope_ >= 1.0f) {
      envelope_ = 1.0f;
      // Time beyond the peak is dropped; the fade-out starts with the next update.
      fadingIn_ = false;
    }
  } else if (fadeOutTime_ > 0.0f) {
    envelope_ -= dt / fadeOutTime_;
  } else {
    envelope_ = 0.0f;
  }
  // Stops an overshoot from flipping the wobble's sign, and lets finished() become true.
  if (envelope_ < 0.0f) envelope_ = 0.0f;
  tick_ += dt * roughness;
  return wobble * magnitude * envelope_;
}

}  // namespace tw
