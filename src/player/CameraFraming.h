#pragma once
// Places the main camera behind the child for the window's shape: far enough back, with a
// field of view wide enough, that all three lanes fit across the frame at the child's depth in
// any window from 9:21 portrait to 16:9 landscape. The follow camera's lag during a two-lane
// change stays inside that width, so the child never leaves the frame.
//
// The framing is the camera's authored placement: it is set when the scene is built and again
// whenever the window changes shape (a resize, F11), and the follow camera keeps following at
// the offset it gives.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class GameObject;
}

namespace tarnwick {

class FollowCamera;

struct Framing {
  glm::vec3 offset{0.0f};    // units: camera position minus the child's feet
  float pitch = 0.0f;        // degrees the camera looks down
  float fieldOfView = 60.0f; // vertical degrees
  float childDepth = 0.0f;   // units from the camera to the child along its view
};

class CameraFraming : public tw::Component {
 public:
  static constexpr float kHalfWidthAtChild = 4.6f;  // units: the road's three lanes and a margin
  static constexpr float kClosestDepth = 7.3f;      // units: wide windows need no more room
  static constexpr float kPitch = 20.0f;            // degrees down
  static constexpr float kChildScreenY = -0.45f;    // where his middle sits, -1 bottom .. 1 top
  static constexpr float kChildMiddle = 0.9f;       // units above his feet
  static constexpr float kSideView = 27.0f;         // degrees of half horizontal view sought
  static constexpr float kMinFieldOfView = 58.0f;   // vertical degrees, landscape
  static constexpr float kMaxFieldOfView = 88.0f;   // vertical degrees, tall portrait

  // The framing for a window of this width over height.
  static Framing forAspect(float aspect);

  tw::Ref<tw::GameObject> anchor;  // the spawn point the camera frames before a child exists
  tw::Ref<FollowCamera> follow;

  void awake() override;
  void lateUpdate() override;

 private:
  void apply(bool placeAtAnchor);
  float appliedAspect_ = 0.0f;
};

}  // namespace tarnwick
