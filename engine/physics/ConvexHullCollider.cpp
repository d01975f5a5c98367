/*
 * Supplies ramp corner points and turns local hull points into their world-space form.
 */
#include "engine/physics/ConvexHullCollider.h"

#include "engine/core/Transform.h"

namespace tw {

std::vector<glm::vec3> ConvexHullCollider::wedgePoints(const glm::vec3& size) {
  const glm::vec3 h = size * 0.5f;
  return {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, h.z},
          {h.x, -h.y, h.z},   {-h.x, h.y, h.z},  {h.x, h.y, h.z}};
}

ShapeDesc ConvexHullCollider::shapeDesc() const {
  const Transform& t = transform();
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Hull;
  d.position = t.position();
  d.rotation = t.rotation();
  const glm::vec3 scale = t.lossyScale();
  d.points.reserve(points.size());
  // Scale goes into the points because the pose holds only position and rotation: x = 2 at scale 3
  // becomes 6.
  for (const glm::vec3& p : points) d.points.push_back(p * scale);
  return d;
}

}  // namespace tw
