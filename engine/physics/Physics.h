#pragma once
// The collision layer: colliders, the capsule mover, triggers and ray casts. Game code includes
// this header alone.
//
// Ray casts go to the active scene's world (and the persistent scene's, if it has colliders).
// The layer collision matrix is shared by every world: layers that ignore each other neither
// block the mover nor make trigger pairs; rays choose their layers by mask instead.

#include <glm/vec3.hpp>
#include <limits>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"

namespace tw {

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, LayerMask mask = kAllLayers,
                      TriggerQuery triggers = TriggerQuery::Ignore);
  static bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                      LayerMask mask = kAllLayers, TriggerQuery triggers = TriggerQuery::Ignore);

  static void ignoreLayerCollision(int a, int b, bool ignore = true);
  static bool getIgnoreLayerCollision(int a, int b);
  static bool layersCollide(int a, int b) { return !getIgnoreLayerCollision(a, b); }
  // Every layer collides with every other again.
  static void resetLayerCollisions();

  // Brings every world up to date with transforms moved since the last collision step.
  static void syncTransforms();
};

}  // namespace tw
