#pragma once
// A perspective camera looking along its transform's +z, with +x to the right and +y up on
// screen. The view matrix flips z, so the projection is the usual right-handed GL one.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace tw {

class Camera : public Component {
 public:
  ~Camera() override;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;      // world units
  float farClip = 1000.0f;    // world units
  glm::vec4 clearColor{0.55f, 0.78f, 0.98f, 1.0f};

  // The active, enabled camera on an object tagged "MainCamera", or null.
  static Camera* main();

  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix(float aspect) const;
  // projection * view at the screen's aspect.
  glm::mat4 viewProjection(float aspect) const;
  // Pixels with the origin at the bottom-left (Screen size) and z = distance in front of the camera
  // (negative behind it).
  glm::vec3 worldToScreenPoint(const glm::vec3& world) const;

  void onEnable() override;
  void onDisable() override;
  int& registrySlot() { return slot_; }

 private:
  int slot_ = -1;
};

}  // namespace tw
