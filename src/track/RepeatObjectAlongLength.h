#pragma once
// Lays copies of a road segment end to end along +Z until the laid road reaches the camera's far
// viewing distance, one segment per frame so creation work is spread out.

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace tw {
class Mesh;
}

namespace tarnwick {

class RepeatObjectAlongLength : public tw::Component {
 public:
  std::string meshSegmentPrefab;                // the road segment template
  tw::Ref<tw::GameObject> lastSegmentRendered;  // the first, pre-placed segment; then the newest copy

  // The mesh of lastSegmentRendered (its recycler's, else the first renderer's below it).
  std::shared_ptr<tw::Mesh> getMeshForSegment() const;
  // The full bounding-box size of a mesh; zero without one.
  static glm::vec3 getMeshSize(const std::shared_ptr<tw::Mesh>& mesh);
  const glm::vec3& LastPointRendered() const { return lastPointRendered; }

  void awake() override;
  void update() override;

 private:
  float prefabScaleY() const;

  glm::vec3 lastPointRendered{0.0f};  // its Z decides whether another segment is needed
  float prefabScaleY_ = -1.0f;        // cached: building a probe copy every frame would cost
};

}  // namespace tarnwick
