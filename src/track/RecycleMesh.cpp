/*
 * Compares the camera's Z with the object's origin plus its scaled length each frame, relying on a
 * length measured beforehand rather than reading the mesh again.
 */
#include "src/track/RecycleMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "src/track/TrackCamera.h"

namespace tarnwick {

std::shared_ptr<tw::Mesh> RecycleMesh::getMeshForSegment() const {
  return meshFilter ? meshFilter->mesh : nullptr;
}

float RecycleMesh::getMeshSizeAlongZ(const std::shared_ptr<tw::Mesh>& mesh) {
  meshSizeAlongLength = mesh ? mesh->bounds().extents().y * 2.0f : 0.0f;
  return meshSizeAlongLength;
}

void RecycleMesh::update() {
  float length = meshSizeAlongLength * transform().localScale().y;
  // With origin Z 40 and length 10, the object survives at camera Z 50 and goes just beyond it.
  if (transform().position().z + length < TrackCamera::z()) {
    tw::GameObject::destroy(&gameObject());
    tw::Log::info("Recycle segment ");
  }
}

}  // namespace tarnwick
