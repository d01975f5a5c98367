#include "src/track/RepeatObjectAlongLength.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "src/track/RecycleMesh.h"
#include "src/track/TrackCamera.h"

namespace tarnwick {

namespace {
// The far viewing distance of the main camera; the engine's default far clip without one.
float farViewDistance() {
  tw::GameObject* cam = TrackCamera::main();
  tw::Camera* camera = cam ? cam->getComponent<tw::Camera>() : nullptr;
  return camera ? camera->farClip : tw::Camera().farClip;
}
}  // namespace

std::shared_ptr<tw::Mesh> RepeatObjectAlongLength::getMeshForSegment() const {
  tw::GameObject* segment = lastSegmentRendered.get();
  if (!segment) return nullptr;
  if (auto* recycle = segment->getComponent<RecycleMesh>())
    if (auto mesh = recycle->getMeshForSegment()) return mesh;
  auto* renderer = segment->getComponentInChildren<tw::MeshRenderer>(true);
  return renderer ? renderer->mesh : nullptr;
}

glm::vec3 RepeatObjectAlongLength::getMeshSize(const std::shared_ptr<tw::Mesh>& mesh) {
  return mesh ? mesh->bounds().extents() * 2.0f : glm::vec3(0.0f);
}

float RepeatObjectAlongLength::prefabScaleY() const {
  // The template's Y scale, read once from a copy that never runs a frame.
  if (prefabScaleY_ < 0.0f) {
    auto* self = const_cast<RepeatObjectAlongLength*>(this);
    self->prefabScaleY_ = 1.0f;
    tw::GameObject* holder = tw::GameObject::create("template_probe");
    holder->setActive(false);
    if (tw::GameObject* copy = tw::Engine::instance().templates().instantiate(meshSegmentPrefab, &holder->transform()))
      self->prefabScaleY_ = copy->transform().localScale().y;
    tw::GameObject::destroy(holder);
  }
  return prefabScaleY_;
}

void RepeatObjectAlongLength::awake() {
  if (!lastSegmentRendered) return;
  float length = getMeshSize(getMeshForSegment()).y * prefabScaleY();
  lastPointRendered = lastSegmentRendered->transform().position() + glm::vec3(0.0f, 0.0f, 1.0f) * (length * 0.5f);
}

void RepeatObjectAlongLength::update() {
  tw::GameObject* last = lastSegmentRendered.get();
  if (!last) return;
  if (!(lastPointRendered.z < TrackCamera::z() + farViewDistance())) return;

  glm::vec3 size = getMeshSize(getMeshForSegment());
  // A segment without a mesh would be laid on the same spot every frame, forever.
  if (size.y <= 0.0f) return;
  tw::Engine::BuildScope placing;  // the road's collider wakes where the segment lies
  tw::GameObject* copy = tw::Engine::instance().templates().instantiate(meshSegmentPrefab, last->transform().parent());
  if (!copy) return;
  float scaleY = prefabScaleY();
  copy->transform().setPosition(last->transform().position() + glm::vec3(0.0f, 0.0f, 1.0f) * (size.y * scaleY));
  lastPointRendered = copy->transform().position();
  lastSegmentRendered = copy;
  tw::Log::info("Render new segment ", getMeshSize(getMeshForSegment()), " ", scaleY);
}

}  // namespace tarnwick
