#pragma once
// The world-space form of a collider, as a component computes it from its fields and its
// transform; the collision world builds Bullet shapes from it. Engine use.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Bounds.h"

namespace tw {

struct ShapeDesc {
  enum class Kind { Box, Hull, Capsule };
  Kind kind = Kind::Box;
  glm::vec3 position{0.0f};                 // world origin of the shape's frame
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 halfExtents{0.5f};              // Box: world units
  std::vector<glm::vec3> points;            // Hull: scaled, in the shape's frame
  float radius = 0.5f;                      // Capsule: world units
  float halfSegment = 0.5f;                 // Capsule: half the straight part, along world up

  // Same size and form (placement aside): the Bullet shape can be kept.
  bool sameForm(const ShapeDesc& o) const {
    return kind == o.kind && halfExtents == o.halfExtents && radius == o.radius &&
           halfSegment == o.halfSegment && points == o.points;
  }
  Bounds bounds() const;
};

}  // namespace tw
