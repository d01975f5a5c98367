#pragma once
// A kinematic upright capsule moved by displacements, the way a runner is moved: it sweeps,
// slides along what it touches, climbs small steps, never ends inside solid geometry, and
// reports what it touched. It is a collider itself, so rays and triggers see it.
//
// move(d), in order:
//   1. push out of anything the capsule overlaps (a car driven into it, a capsule just grown);
//   2. sweep along what is left of d; at a contact, stop skinWidth short of the surface and
//      keep sliding: along the ground as if it were level (forward speed kept on a ramp), along
//      walls and ceilings by projection, never up a slope steeper than slopeLimit;
//   3. a wall contact no higher than stepOffset above the feet, met while standing on ground,
//      is stepped onto when there is ground on top of it;
//   4. move the transform, then tell this object's components of every contact.
// A contact whose normal is within slopeLimit of up is below, within slopeLimit of down above,
// the rest sides. Contacts found while standing still are reported too, so move({0,0,0}) after a
// car drove into the capsule reports that car.
//
// The capsule's height is its full extent, caps included; when it is less than twice the radius
// the capsule is a ball of that height (the radius shrinks to fit), so a lowered capsule stays
// within the height it was given.

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace tw {

class CharacterController : public Collider {
 public:
  float height = 2.0f;      // local units, caps included; scaled by |scale.y|
  float radius = 0.5f;      // local units; scaled by the larger of |scale.x|, |scale.z|
  glm::vec3 center{0.0f};   // local offset of the capsule's centre
  float slopeLimit = 45.0f; // degrees: steeper surfaces are walls
  float stepOffset = 0.3f;  // units: the highest ledge climbed without a jump
  float skinWidth = 0.08f;  // units: the gap kept between the capsule and what it rests on

  // Moves by displacement (world units) and returns the CollisionFlags of this move.
  uint32_t move(const glm::vec3& displacement);

  // Below in the last move.
  bool isGrounded() const { return (flags_ & kCollisionBelow) != 0; }
  uint32_t collisionFlags() const { return flags_; }
  // Displacement actually made by the last move over the frame's game time (units/s).
  glm::vec3 velocity() const { return velocity_; }

  // World centre, radius and half straight part of the capsule as used by the queries.
  ShapeDesc shapeDesc() const override;
  bool shapeFieldsChanged() const override {
    return height != builtHeight_ || radius != builtRadius_ || center != builtCenter_;
  }
  void rememberShapeFields() override {
    builtHeight_ = height;
    builtRadius_ = radius;
    builtCenter_ = center;
  }

 private:
  uint32_t flags_ = kCollisionNone;
  glm::vec3 velocity_{0.0f};
  bool warnedDetached_ = false;
  float builtHeight_ = 2.0f;
  float builtRadius_ = 0.5f;
  glm::vec3 builtCenter_{0.0f};
};

}  // namespace tw
