/*
 * Keeps mesh renderers in the registry while they are enabled, and gives each one a private
 * material on demand and a world-space box for culling.
 */
#include "engine/render/MeshRenderer.h"

#include <glm/mat3x3.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/RenderRegistry.h"

namespace tw {

MeshRenderer::~MeshRenderer() { RenderRegistry<MeshRenderer>::remove(slot_); }

void MeshRenderer::onEnable() { RenderRegistry<MeshRenderer>::add(this, slot_); }
void MeshRenderer::onDisable() { RenderRegistry<MeshRenderer>::remove(slot_); }

Material& MeshRenderer::instanceMaterial() {
  if (!ownsMaterial_) {
    material = material ? material->clone() : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return *material;
}

Bounds MeshRenderer::worldBounds() const {
  Bounds local = mesh ? mesh->bounds() : Bounds{};
  const glm::mat4& m = transform().localToWorldMatrix();
  glm::vec3 c(m * glm::vec4(local.center, 1.0f));
  // Extents of a rotated box: |M| applied to the local extents.
  glm::mat3 a(m);
  // Absolute columns stop opposite signs cancelling: a unit cube turned 45 degrees about z gets x
  // and y sizes of about 1.414.
  for (int i = 0; i < 3; ++i) a[i] = glm::abs(a[i]);
  return Bounds{c, 2.0f * (a * local.extents())};
}

}  // namespace tw
