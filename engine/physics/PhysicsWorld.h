#pragma once
// The collision world of one scene: every active collider as a Bullet collision object in a
// dynamic AABB tree, the queries the character mover and the rays need, and the trigger pairs.
//
// Created on first use by a collider's onEnable (Scene::system<PhysicsWorld>()). In the
// collision phase of each frame it follows the colliders whose transforms or fields changed,
// then sends onTriggerEnter to the components of both objects of every trigger pair that began
// to overlap since the last step. Queries see placements as of that step, plus whatever moved
// through a CharacterController or syncTransforms() since.

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsTypes.h"

namespace tw {

class Collider;

class PhysicsWorld : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  void onPhase(FramePhase phase) override;
  // What the collision phase does: sync, then trigger entries.
  void step();
  // Re-reads every collider whose transform or fields changed.
  void syncTransforms();

  // First solid hit along a ray from origin (direction need not be unit) within maxDistance, on
  // the layers of mask. A collider the ray starts inside is not hit.
  bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
               LayerMask mask = kAllLayers, TriggerQuery triggers = TriggerQuery::Ignore) const;

  size_t colliderCount() const;
  // Trigger pairs currently overlapping.
  size_t triggerPairCount() const;

  // --- Queries for the character mover: an upright capsule, solid colliders only. ---
  struct Capsule {
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float halfSegment = 0.5f;  // half the straight part
  };
  // Skips colliders on `object` and layers that do not collide with `layer`.
  struct QueryFilter {
    const GameObject* object = nullptr;
    int layer = 0;
  };
  struct SweepHit {
    Collider* collider = nullptr;
    float fraction = 1.0f;  // of the sweep travelled before contact
    glm::vec3 point{0.0f};  // on the collider hit
    glm::vec3 normal{0.0f}; // away from it
    // The face under the contact point, the most upward one at an edge: the top of a kerb
    // for a cap resting on its edge, where the contact normal leans.
    glm::vec3 surfaceNormal{0.0f};
    glm::vec3 surfacePoint{0.0f};  // the contact point put on that face's plane
  };
  // The capsule grown by skin, swept by delta; the first contact, normal and point taken from
  // the capsule itself.
  bool sweepCapsule(const Capsule& capsule, float skin, const glm::vec3& delta, const QueryFilter& filter,
                    SweepHit& hit) const;
  struct Penetration {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // the way out
    float depth = 0.0f;
  };
  // The deepest overlap of the capsule with solid geometry, if any.
  bool deepestPenetration(const Capsule& capsule, const QueryFilter& filter, Penetration& out) const;

  // --- Engine use, by Collider. ---
  void add(Collider* collider);
  void remove(Collider* collider);
  // Re-reads one collider at once if its transform or fields changed (a mover after its move).
  void refresh(Collider* collider);

 private:
  struct Body;
  struct Impl;
  void sync(Body& body);
  void markDirty(Body& body);
  void evaluateTriggers();
  void dispatchTriggerEvents();
  std::unique_ptr<Impl> impl_;
};

}  // namespace tw
