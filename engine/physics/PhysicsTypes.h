#pragma once
// Plain records of the collision layer: move flags, controller contacts and ray hits.

#include <cstdint>
#include <glm/vec3.hpp>

namespace tw {

class CharacterController;
class Collider;
class GameObject;

// What a CharacterController::move touched, by contact normal; combinable bits.
enum CollisionFlags : uint32_t {
  kCollisionNone = 0,
  kCollisionSides = 1,  // neither ground nor ceiling
  kCollisionAbove = 2,  // normal within slopeLimit of straight down
  kCollisionBelow = 4,  // normal within slopeLimit of straight up: ground
};

// Whether a query sees trigger volumes. Rays and sweeps look for solid geometry by default, so a
// candy floating over the road never reads as ground.
enum class TriggerQuery { Ignore, Collide };

// One contact of a CharacterController::move, sent to the mover's components.
struct ControllerHit {
  CharacterController* controller = nullptr;
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  glm::vec3 point{0.0f};          // on the surface of the collider hit, world space
  glm::vec3 normal{0.0f};         // away from that surface, towards the capsule
  glm::vec3 moveDirection{0.0f};  // unit direction of the whole move
  float moveLength = 0.0f;        // units travelled in this move before the contact
};

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;  // from the ray's origin, units
};

}  // namespace tw
