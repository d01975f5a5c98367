#pragma once
// Keeps the main camera at the offset authored between it and the freshly spawned character,
// with a critically damped follow on all three axes.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tarnwick {

class LevelManager;

class FollowCamera : public tw::Component {
 public:
  tw::Ref<LevelManager> mLevelManager;
  glm::vec3 cameraOffset{0.0f};  // units: camera minus character, captured once
  float smoothTime = 0.3f;       // s
  glm::vec3 velocity{0.0f};      // units/s: carried between frames, also across a pause

  void lateUpdate() override;
};

}  // namespace tarnwick
