#include "src/player/CameraFraming.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "src/player/FollowCamera.h"

namespace tarnwick {

Framing CameraFraming::forAspect(float aspect) {
  aspect = std::clamp(aspect, 0.2f, 5.0f);
  Framing f;
  // Tall windows widen the vertical view until the side view is reached; wide ones need little.
  const float wanted = glm::degrees(2.0f * std::atan(std::tan(glm::radians(kSideView)) / aspect));
  f.fieldOfView = std::clamp(wanted, kMinFieldOfView, kMaxFieldOfView);
  const float tanHalf = std::tan(glm::radians(f.fieldOfView) * 0.5f);
  // Back far enough that the half width seen at the child's depth holds the lanes.
  f.childDepth = std::max(kClosestDepth, kHalfWidthAtChild / (tanHalf * aspect));
  // His middle sits below the centre of the view by this angle; the camera looks down at it.
  const float below = std::atan(-kChildScreenY * tanHalf);
  const float elevation = glm::radians(kPitch) + below;
  const float distance = f.childDepth / std::cos(below);
  f.pitch = kPitch;
  f.offset = glm::vec3(0.0f, kChildMiddle + distance * std::sin(elevation), -distance * std::cos(elevation));
  return f;
}

void CameraFraming::awake() { apply(true); }

void CameraFraming::lateUpdate() {
  if (tw::Screen::aspect() == appliedAspect_) return;
  apply(!follow || follow->cameraOffset == glm::vec3(0.0f));
}

void CameraFraming::apply(bool placeAtAnchor) {
  appliedAspect_ = tw::Screen::aspect();
  const Framing f = forAspect(appliedAspect_);
  transform().setEulerAngles({f.pitch, 0.0f, 0.0f});
  if (auto* camera = gameObject().getComponent<tw::Camera>()) camera->fieldOfView = f.fieldOfView;
  if (placeAtAnchor) {
    const tw::GameObject* at = anchor.get();
    transform().setPosition((at ? at->transform().position() : glm::vec3(0.0f)) + f.offset);
  } else if (FollowCamera* fc = follow.get()) {
    // Following already: the follow glides over to the new place.
    fc->cameraOffset = f.offset;
  }
}

}  // namespace tarnwick
