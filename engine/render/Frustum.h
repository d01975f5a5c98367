#pragma once
// The six planes of a view-projection, for culling world bounds.

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Bounds.h"

namespace tw {

class Frustum {
 public:
  Frustum() = default;
  explicit Frustum(const glm::mat4& viewProjection);

  // False only when the box lies wholly outside one plane; boxes near a corner may pass.
  bool intersects(const Bounds& b) const;
  bool contains(const glm::vec3& p) const;

 private:
  std::array<glm::vec4, 6> planes_{};  // normal.xyz pointing inside, w offset
};

}  // namespace tw
