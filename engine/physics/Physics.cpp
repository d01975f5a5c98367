/*
 * Passes ray casts and syncs to the worlds of the active and persistent scenes, and holds the one
 * layer matrix those worlds consult for sweeps and trigger pairs. Without a current engine, rays
 * miss and syncs do nothing.
 */
#include "engine/physics/Physics.h"

#include <array>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace tw {
namespace {

// Bit b of ignored[a]: layers a and b pass through each other.
std::array<uint32_t, Layers::kCount> gIgnored{};

bool validLayer(int layer) { return layer >= 0 && layer < Layers::kCount; }

template <class Fn>
void forEachWorld(Fn&& fn) {
  Engine* e = Engine::current();
  if (!e) return;
  if (PhysicsWorld* w = e->activeScene().findSystem<PhysicsWorld>()) fn(*w);
  if (PhysicsWorld* w = e->persistentScene().findSystem<PhysicsWorld>()) fn(*w);
}

}  // namespace

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, TriggerQuery triggers) {
  bool found = false;
  forEachWorld([&](PhysicsWorld& w) {
    RaycastHit h;
    // After a hit at 4 units the second world is searched only that far, and a tie keeps the first
    // hit.
    if (w.raycast(origin, direction, h, found ? hit.distance : maxDistance, mask, triggers) &&
        (!found || h.distance < hit.distance)) {
      hit = h;
      found = true;
    }
  });
  return found;
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                      TriggerQuery triggers) {
  RaycastHit unused;
  return raycast(origin, direction, unused, maxDistance, mask, triggers);
}

// Existing trigger pairs notice a change only once one of their bodies moves or changes.
void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
  if (!validLayer(a) || !validLayer(b)) {
    Log::error("Physics: ignoreLayerCollision with a layer out of range: ", a, " ", b);
    return;
  }
  if (ignore) {
    // Both rows are written so lookups work in either order: ignoring 2 and 5 sets bit 5 of row 2
    // and bit 2 of row 5.
    gIgnored[a] |= 1u << b;
    gIgnored[b] |= 1u << a;
  } else {
    gIgnored[a] &= ~(1u << b);
    gIgnored[b] &= ~(1u << a);
  }
}

bool Physics::getIgnoreLayerCollision(int a, int b) {
  // Out-of-range layers count as colliding, and never reach the index or shift.
  if (!validLayer(a) || !validLayer(b)) return false;
  return (gIgnored[a] >> b) & 1u;
}

void Physics::resetLayerCollisions() { gIgnored.fill(0); }

void Physics::syncTransforms() {
  forEachWorld([](PhysicsWorld& w) { w.syncTransforms(); });
}

}  // namespace tw
