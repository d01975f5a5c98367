#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace tw {

Collider::~Collider() {
  // Normally gone at onDisable; this covers objects freed without their hooks.
  if (world_) world_->remove(this);
}

void Collider::onEnable() { gameObject().scene().system<PhysicsWorld>().add(this); }

void Collider::onDisable() {
  if (world_) world_->remove(this);
}

void Collider::onDestroy() {
  if (world_) world_->remove(this);
}

}  // namespace tw
