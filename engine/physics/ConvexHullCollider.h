#pragma once
// The convex hull of a set of points in the object's local space (ramps and wedges), scaled by
// its transform. Fewer than four points that span no volume still collide, but rays pass them.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/physics/Collider.h"

namespace tw {

class ConvexHullCollider : public Collider {
 public:
  std::vector<glm::vec3> points;  // local units

  // A wedge of the given full size centred on the origin, rising along +z from its front edge
  // (bottom at -y/2, top edge at +z/2): the shape of a ramp.
  static std::vector<glm::vec3> wedgePoints(const glm::vec3& size);

  ShapeDesc shapeDesc() const override;
  bool shapeFieldsChanged() const override { return points != builtPoints_; }
  void rememberShapeFields() override { builtPoints_ = points; }

 private:
  std::vector<glm::vec3> builtPoints_;
};

}  // namespace tw
