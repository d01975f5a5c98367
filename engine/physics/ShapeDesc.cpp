/*
 * Computes the world axis-aligned box around a shape, by kind; Bounds takes a centre and a full
 * size, hence the doubled half sizes.
 */
#include "engine/physics/ShapeDesc.h"

#include <glm/common.hpp>
#include <glm/mat3x3.hpp>

namespace tw {

Bounds ShapeDesc::bounds() const {
  switch (kind) {
    case Kind::Box: {
      // Extents of an oriented box: the absolute rotation matrix applied to its half sizes.
      glm::mat3 r = glm::mat3_cast(rotation);
      glm::vec3 e{0.0f};
      for (int col = 0; col < 3; ++col) e += glm::abs(r[col]) * halfExtents[col];
      return {position, e * 2.0f};
    }
    case Kind::Hull: {
      if (points.empty()) return {position, glm::vec3(0.0f)};
      glm::vec3 lo = position + rotation * points[0], hi = lo;
      for (const glm::vec3& p : points) {
        glm::vec3 w = position + rotation * p;
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
      }
      return Bounds::fromMinMax(lo, hi);
    }
    case Kind::Capsule:
      // rotation is not applied, since the straight part runs along world up. Radius 0.5 and
      // halfSegment 0.5 give a size of 1 by 2 by 1.
      return {position, glm::vec3(radius, halfSegment + radius, radius) * 2.0f};
  }
  return {position, glm::vec3(0.0f)};
}

}  // namespace tw
