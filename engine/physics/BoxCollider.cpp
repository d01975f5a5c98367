/*
 * Builds the world-space box from the local fields and the transform.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "engine/core/Transform.h"

namespace tw {

ShapeDesc BoxCollider::shapeDesc() const {
  const Transform& t = transform();
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Box;
  d.position = t.transformPoint(center);
  d.rotation = t.rotation();
  // A mirroring scale still gives positive extents: size 2 at scale -3 gives 3.
  d.halfExtents = glm::abs(size * t.lossyScale()) * 0.5f;
  return d;
}

}  // namespace tw
