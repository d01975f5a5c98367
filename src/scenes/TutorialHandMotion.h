#pragma once
// Asset behaviour of the tutorial overlay: lets a clip slide a UI element. UI layout ignores a
// transform's position, so clips write the offset there (PositionX/PositionY, canvas pixels,
// y down) and this copies it onto the element's anchored position each frame.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace tarnwick {

class TutorialHandMotion : public tw::Component {
 public:
  glm::vec2 restPosition{0.0f};  // px: the anchored position the offset is added to

  void awake() override;
  void lateUpdate() override;
};

}  // namespace tarnwick
