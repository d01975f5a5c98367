/*
 * Derives view and projection matrices from the transform and lens fields on each call, so nothing
 * has to be refreshed after a change. A camera is registered from enable to disable or
 * destruction, and main() searches that registry.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderRegistry.h"

namespace tw {

Camera::~Camera() { RenderRegistry<Camera>::remove(slot_); }
void Camera::onEnable() { RenderRegistry<Camera>::add(this, slot_); }
void Camera::onDisable() { RenderRegistry<Camera>::remove(slot_); }

Camera* Camera::main() {
  for (Camera* c : RenderRegistry<Camera>::all())
    if (c->isActiveAndEnabled() && !c->isGoingAway() && c->gameObject().compareTag("MainCamera")) return c;
  return nullptr;
}

glm::mat4 Camera::viewMatrix() const {
  // Scale is ignored: a scaled parent must not squash the picture.
  const Transform& t = transform();
  glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  float n = std::max(nearClip, 1e-4f);
  // Far is kept beyond near, since equal planes would divide by zero: near 0.3 with far 0 gives
  // 0.3003.
  float f = std::max(farClip, n * 1.001f);
  float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  return glm::perspective(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, n, f);
}

glm::mat4 Camera::viewProjection(float aspect) const { return projectionMatrix(aspect) * viewMatrix(); }

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
  glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = projectionMatrix(Screen::aspect()) * view;
  float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  glm::vec2 ndc(clip.x / w, clip.y / w);
  // An ndc x of 0.5 on a 1080 pixel wide screen lands at 810. View space looks down -z, hence the
  // negated depth.
  return {(ndc.x * 0.5f + 0.5f) * float(Screen::width()), (ndc.y * 0.5f + 0.5f) * float(Screen::height()), -view.z};
}

}  // namespace tw
