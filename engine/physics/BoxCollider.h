#pragma once
// An oriented box: centre and size in the object's local space, scaled by its transform.

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace tw {

class BoxCollider : public Collider {
 public:
  glm::vec3 center{0.0f};  // local units
  glm::vec3 size{1.0f};    // local units, full edge lengths

  ShapeDesc shapeDesc() const override;
  bool shapeFieldsChanged() const override { return center != builtCenter_ || size != builtSize_; }
  void rememberShapeFields() override {
    builtCenter_ = center;
    builtSize_ = size;
  }

 private:
  glm::vec3 builtCenter_{0.0f};
  glm::vec3 builtSize_{1.0f};
};

}  // namespace tw
