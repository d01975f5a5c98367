#pragma once
// Shakes the object it sits on (the camera) by the sum of its live shakes, as an offset on top
// of wherever the object rests this frame. It composes with a follower that sets the camera's
// position each frame:
//
//   update, timers, lateUpdate   everyone sees and moves the camera at rest
//   after lateUpdate             rest placement saved; offset applied (this frame's shakes)
//   render                       draws the shaken camera
//   end of frame                 rest placement restored exactly, if nothing moved it since
//
// So the offset never feeds back into a follower's smoothing, and once every shake has faded
// the camera is exactly where it would have been without them: no drift.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/CameraShakeInstance.h"

namespace tw {

class Engine;

class CameraShaker : public Component {
 public:
  glm::vec3 defaultPositionInfluence{0.15f};  // units of offset per unit of magnitude
  glm::vec3 defaultRotationInfluence{1.0f};   // degrees per unit of magnitude
  bool unscaledTime = false;                  // shake on the real clock, through pauses

  // The camera shaker most recently created that is still alive, or null.
  static CameraShaker* instance() { return current_.get(); }

  // One shake: magnitude and roughness (wobbles per second) with fade-in and fade-out times (s).
  void shakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
  void shakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                 const glm::vec3& positionInfluence, const glm::vec3& rotationInfluence);

  size_t activeShakes() const { return shakes_.size(); }
  // The offset applied this frame (local position, local euler degrees).
  const glm::vec3& positionOffset() const { return positionOffset_; }
  const glm::vec3& rotationOffset() const { return rotationOffset_; }

  CameraShaker();
  void onEnable() override;
  void onDisable() override;

 private:
  void apply();
  void restore();

  static inline Ref<CameraShaker> current_;
  std::vector<CameraShakeInstance> shakes_;
  glm::vec3 positionOffset_{0.0f};
  glm::vec3 rotationOffset_{0.0f};
  Engine* engine_ = nullptr;  // the one the hooks are in
  int applyHook_ = 0;
  int restoreHook_ = 0;
  bool applied_ = false;
  glm::vec3 restPosition_{0.0f};
  glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 shakenPosition_{0.0f};
  glm::quat shakenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  uint32_t seedCounter_ = 0;
};

}  // namespace tw
