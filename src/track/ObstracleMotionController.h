#pragma once
// An obstacle that drives towards the player: it stands still until the camera comes within
// kStartDistance, then drives along -Z at its speed while the game runs. From its first frame it
// flashes its light (the material's "_EmissionFactor") on a real-time rhythm, so the flashing
// goes on while paused, and sounds its horn with each flash while the game runs.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class Material;
class AudioSource;
}  // namespace tw

namespace tarnwick {

class ObstracleMotionController : public tw::Component {
 public:
  static constexpr float kStartDistance = 30.0f;  // units ahead of the camera
  static constexpr float kDarkTime = 0.8f;        // real s with the light off
  static constexpr float kLightTime = 0.1f;       // real s with the light on

  tw::Ref<tw::AudioSource> hornAudio;  // optional

  float Velocity() const { return velocity; }
  void Velocity(float v) { velocity = v; }
  // The flashing material: the configured one, or the renderer's own copy taken at the start.
  const std::shared_ptr<tw::Material>& getMaterial() const { return material; }
  void setMaterial(std::shared_ptr<tw::Material> m) { material = std::move(m); }
  bool isFlashing() const { return flashing_; }

  void start() override;
  void update() override;

 private:
  void honk();
  void darkPhase();
  void lightPhase();

  float velocity = 0.0f;  // units/s along -Z
  std::shared_ptr<tw::Material> material;
  bool flashing_ = false;
};

}  // namespace tarnwick
