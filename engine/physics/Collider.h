#pragma once
// Base of every collision shape on a GameObject. A collider takes its object's layer and follows
// its transform; it is part of its scene's PhysicsWorld while it is active and enabled, so an
// inactive or destroyed object is gone from every query and trigger.

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/physics/ShapeDesc.h"

namespace tw {

class PhysicsWorld;

class Collider : public Component {
 public:
  ~Collider() override;

  // A trigger blocks nothing; it reports overlaps through onTriggerEnter on both objects.
  bool isTrigger = false;

  // World axis-aligned bounds for the transform as it is now.
  Bounds bounds() const { return shapeDesc().bounds(); }
  // In a collision world (active and enabled).
  bool attached() const { return world_ != nullptr; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Engine use: the world-space form for the current fields and transform.
  virtual ShapeDesc shapeDesc() const = 0;
  // Engine use: fields changed since rememberShapeFields() (scale and placement aside).
  virtual bool shapeFieldsChanged() const = 0;
  virtual void rememberShapeFields() = 0;

 protected:
  PhysicsWorld* world() const { return world_; }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  void* body_ = nullptr;  // the world's record of this collider
};

}  // namespace tw
