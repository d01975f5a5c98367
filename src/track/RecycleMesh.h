#pragma once
// Sits on every road segment, obstacle and the school bus: knows the object's length along the
// road and destroys the object once the camera is a full length past its origin.
//
// Meshes are modelled with their length along their own Y axis and placed rotated so that this
// axis runs along the road, so lengths come from the mesh's Y extent and the object's Y scale.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class Mesh;
class MeshRenderer;
}  // namespace tw

namespace tarnwick {

class RecycleMesh : public tw::Component {
 public:
  tw::Ref<tw::MeshRenderer> meshFilter;  // the mesh the authoring step measures
  float meshSizeAlongLength = 1.0f;      // units along the road, before scaling

  // The shared mesh of meshFilter, or null.
  std::shared_ptr<tw::Mesh> getMeshForSegment() const;
  // Authoring step: the mesh's full Y size (0 without a mesh), also stored in meshSizeAlongLength.
  float getMeshSizeAlongZ(const std::shared_ptr<tw::Mesh>& mesh);

  void update() override;
};

}  // namespace tarnwick
