#pragma once
// One shake: noise sampled along a moving tick gives a smooth wobble in three axes, scaled by
// magnitude and by an envelope that rises over fadeIn, then falls over fadeOut to exactly zero.
//
//   envelope   0 --fadeIn--> 1 --fadeOut--> 0 (finished)
//   tick       advances roughness per second: higher roughness, faster wobble

#include <glm/vec3.hpp>

namespace tw {

class CameraShakeInstance {
 public:
  CameraShakeInstance(float magnitude, float roughness, float fadeInTime, float fadeOutTime, float seedTick,
                      const glm::vec3& positionInfluence, const glm::vec3& rotationInfluence);

  // Advances by dt seconds; the offset this shake adds now (before influences), each axis
  // within +-magnitude / 2.
  glm::vec3 update(float dt);
  bool finished() const { return !fadingIn_ && envelope_ <= 0.0f; }
  float envelope() const { return envelope_; }

  float magnitude;
  float roughness;
  glm::vec3 positionInfluence;  // units of offset per unit of shake
  glm::vec3 rotationInfluence;  // degrees per unit of shake

 private:
  float fadeInTime_;   // s
  float fadeOutTime_;  // s
  float tick_;
  float envelope_;
  bool fadingIn_;
};

}  // namespace tw
