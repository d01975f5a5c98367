#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace tw {
namespace {

constexpr int kMaxSlides = 5;   // sweeps per move: enough for a floor, a wall and a corner
constexpr int kMaxPushes = 4;   // depenetration rounds per move
// Clearance added beyond the skin after every contact: sweeps stop up to 2 mm into the skin,
// and a capsule left resting in it would meet the floor of every seam it crosses.
constexpr float kPad = 0.003f;
constexpr float kMinMove = 1e-5f;
// A capsule at most this far above walkable ground stands on it (for stepping).
constexpr float kGroundProbe = 0.05f;

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

glm::vec3 horizontal(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

// One move of one controller: its capsule, where it is, and what it has touched so far.
class Mover {
 public:
  Mover(CharacterController& cc, PhysicsWorld& world) : cc_(cc), world_(world) {
    const ShapeDesc d = cc.shapeDesc();
    radius_ = d.radius;
    halfSegment_ = d.halfSegment;
    start_ = pos_ = d.position;
    skin_ = std::clamp(cc.skinWidth, 0.001f, std::max(0.001f, radius_));
    const float limit = std::clamp(cc.slopeLimit, 0.0f, 90.0f);
    groundCos_ = std::cos(glm::radians(limit)) - 1e-4f;
    filter_.object = &cc.gameObject();
    filter_.layer = cc.gameObject().layer();
  }

  uint32_t run(const glm::vec3& displacement) {
    depenetrate();
    slide(displacement);
    return flags_;
  }

  glm::vec3 moved() const { return pos_ - start_; }

  struct Contact {
    Ref<Collider> collider;
    glm::vec3 point, normal;
    float moveLength;
  };
  const std::vector<Contact>& contacts() const { return contacts_; }

 private:
  PhysicsWorld::Capsule solid() const { return {pos_, radius_, halfSegment_}; }
  float feet() const { return pos_.y - halfSegment_ - radius_; }

  uint32_t classify(const glm::vec3& n) const {
    if (n.y >= groundCos_) return kCollisionBelow;
    if (-n.y >= groundCos_) return kCollisionAbove;
    return kCollisionSides;
  }

  void addContact(Collider* collider, const glm::vec3& point, const glm::vec3& normal, uint32_t kind) {
    flags_ |= kind;
    // Sliding along one surface over several sweeps is one contact.
    if (!contacts_.empty() && contacts_.back().collider.get() == collider) {
      contacts_.back() = {collider, point, normal, travelled_};
      return;
    }
    contacts_.push_back({collider, point, normal, travelled_});
  }

  // Step 1: out of whatever overlaps the solid capsule, to skin distance.
  void depenetrate() {
    for (int i = 0; i < kMaxPushes; ++i) {
      PhysicsWorld::Penetration p;
      if (!world_.deepestPenetration(solid(), filter_, p)) return;
      pos_ += p.normal * (p.depth + skin_ + kPad);
      addContact(p.collider, p.point, p.normal, classify(p.normal));
    }
  }

  bool sweep(const glm::vec3& from, const glm::vec3& delta, PhysicsWorld::SweepHit& hit) const {
    return world_.sweepCapsule({from, radius_, halfSegment_}, skin_, delta, filter_, hit);
  }

  // Step 2: sweep, stop at the contact, turn what is left along the surface, again.
  void slide(const glm::vec3& displacement) {
    glm::vec3 remaining = displacement;
    glm::vec3 planes[kMaxSlides];
    int planeCount = 0;
    for (int i = 0; i < kMaxSlides; ++i) {
      const float len = glm::length(remaining);
      if (len < kMinMove) return;
      PhysicsWorld::SweepHit hit;
      if (!sweep(pos_, remaining, hit)) {
        pos_ += remaining;
        travelled_ += len;
        return;
      }
      const uint32_t kind = classify(hit.normal);
      // A slope too steep to walk (the upper edge of a crate) is a wall: neither sliding nor
      // backing off from it may lift the capsule, or it would creep up what it cannot climb.
      glm::vec3 n = hit.normal;
      if (kind == kCollisionSides && n.y > 0.0f) n = glm::normalize(horizontal(n));
      pos_ += remaining * hit.fraction + n * (kPad / std::max(glm::dot(n, hit.normal), 0.5f));
      travelled_ += len * hit.fraction;
      remaining *= 1.0f - hit.fraction;
      if (kind == kCollisionSides && tryStep(hit, remaining)) return;
      addContact(hit.collider, hit.point, hit.normal, kind);

      if (kind == kCollisionBelow && remaining.y <= 0.0f) {
        // Ground carries the move: keep its horizontal part, lifted onto the surface, so a ramp
        // is climbed at running speed and gravity into the ground is spent.
        remaining = horizontal(remaining);
        if (n.y > 1e-4f) remaining.y = -(n.x * remaining.x + n.z * remaining.z) / n.y;
      } else {
        remaining -= n * std::min(0.0f, glm::dot(remaining, n));
      }
      // Keep out of every surface met in this move: along the crease of two, stop at three.
      for (int j = 0; j < planeCount; ++j) {
        if (glm::dot(remaining, planes[j]) >= -1e-6f) continue;
        glm::vec3 crease = glm::cross(planes[j], n);
        if (glm::length(crease) < 1e-4f) {
          remaining -= planes[j] * glm::dot(remaining, planes[j]);
          continue;
        }
        crease = glm::normalize(crease);
        remaining = crease * glm::dot(remaining, crease);
        for (int k = 0; k < planeCount; ++k)
          if (k != j && glm::dot(remaining, planes[k]) < -1e-6f) remaining = glm::vec3(0.0f);
        break;
      }
      planes[planeCount++] = n;
      // Never bounce back against the wish of the move.
      if (glm::dot(remaining, displacement) <= 0.0f) return;
    }
  }

  // Walkable ground just under the feet. A slim capsule looks, so that the ledge beside the
  // feet (the one about to be stepped onto) does not hide the floor below them.
  bool standingOnGround() const {
    if (flags_ & kCollisionBelow) return true;
    const float slim = radius_ * 0.5f;
    PhysicsWorld::SweepHit hit;
    const float reach = radius_ - slim + skin_ + kGroundProbe;
    return world_.sweepCapsule({pos_, slim, halfSegment_}, 0.0f, glm::vec3(0.0f, -reach, 0.0f), filter_, hit) &&
           classify(hit.normal) == kCollisionBelow;
  }

  // Step 3: up by stepOffset, on by the rest of the horizontal move, down onto the ledge. Only
  // a ledge no higher than stepOffset with walkable ground on top counts; anything else leaves
  // the wall contact as it was.
  bool tryStep(const PhysicsWorld::SweepHit& wall, const glm::vec3& remaining) {
    const float stepOffset = cc_.stepOffset;
    const float feetBefore = feet();
    if (stepOffset <= 0.0f || wall.surfacePoint.y - feetBefore > stepOffset) return false;
    const glm::vec3 along = horizontal(remaining);
    if (glm::length(along) < kMinMove || !standingOnGround()) return false;

    PhysicsWorld::SweepHit hit;
    glm::vec3 p = pos_;
    glm::vec3 up(0.0f, stepOffset, 0.0f);
    if (sweep(p, up, hit)) up *= hit.fraction;
    p += up;
    const float lifted = up.y;
    if (lifted < kMinMove) return false;
    glm::vec3 on = along;
    if (sweep(p, on, hit)) on *= hit.fraction;
    if (glm::length(on) < kMinMove) return false;
    p += on;
    const glm::vec3 down(0.0f, -(lifted + 2.0f * kPad), 0.0f);
    if (!sweep(p, down, hit)) return false;
    // Measured on the face, not on Bullet's rounded edge, which sits lower.
    const float ledge = hit.surfacePoint.y - feetBefore;
    if (ledge < -kPad || ledge > stepOffset || classify(hit.surfaceNormal) != kCollisionBelow) return false;
    p += down * hit.fraction + hit.normal * kPad;
    travelled_ += glm::length(on);
    pos_ = p;
    // Standing on the ledge is standing on ground, whatever the edge's normal said.
    addContact(hit.collider, hit.point, hit.normal, kCollisionBelow);
    return true;
  }

  CharacterController& cc_;
  PhysicsWorld& world_;
  PhysicsWorld::QueryFilter filter_;
  float radius_ = 0.5f;
  float halfSegment_ = 0.5f;
  float skin_ = 0.08f;
  float groundCos_ = 0.7f;
  glm::vec3 start_{0.0f};
  glm::vec3 pos_{0.0f};
  float travelled_ = 0.0f;
  uint32_t flags_ = kCollisionNone;
  std::vector<Contact> contacts_;
};

}  // namespace

ShapeDesc CharacterController::shapeDesc() const {
  const Transform& t = transform();
  const glm::vec3 s = glm::abs(t.lossyScale());
  const float fullHeight = std::max(height * s.y, 2e-3f);
  const float r = std::clamp(radius * std::max(s.x, s.z), 1e-3f, fullHeight * 0.5f);
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.position = t.transformPoint(center);
  d.radius = r;
  d.halfSegment = fullHeight * 0.5f - r;
  return d;
}

uint32_t CharacterController::move(const glm::vec3& displacement) {
  PhysicsWorld* w = world();
  if (!w) {
    if (!warnedDetached_) Log::warning("CharacterController: move on inactive ", gameObject().name(), " ignored");
    warnedDetached_ = true;
    return flags_ = kCollisionNone;
  }
  if (!finite(displacement)) {
    Log::warning("CharacterController: non-finite move of ", gameObject().name(), " ignored");
    return flags_ = kCollisionNone;
  }
  if (&w->scene() != &gameObject().scene()) {
    w = &gameObject().scene().system<PhysicsWorld>();
    w->add(this);
  }
  // Fields changed since the last step (a slide lowering the capsule) count from now.
  w->refresh(this);

  Mover mover(*this, *w);
  flags_ = mover.run(displacement);
  const glm::vec3 moved = mover.moved();
  if (moved != glm::vec3(0.0f)) {
    transform().setPosition(transform().position() + moved);
    w->refresh(this);
  }
  const float dt = Time::deltaTime();
  velocity_ = dt > 0.0f ? moved / dt : glm::vec3(0.0f);

  // Step 4: tell this object's components. Handlers may destroy or move things; the refs tell.
  const float len = glm::length(displacement);
  const glm::vec3 dir = len > 0.0f ? displacement / len : glm::vec3(0.0f);
  GameObject& go = gameObject();
  for (const Mover::Contact& c : mover.contacts()) {
    Collider* other = c.collider.get();
    if (!other) continue;
    ControllerHit hit{this, other, &other->gameObject(), c.point, c.normal, dir, c.moveLength};
    for (size_t i = 0; i < go.components().size(); ++i) {
      Component* comp = go.components()[i].get();
      if (comp->isActiveAndEnabled()) comp->onControllerColliderHit(hit);
    }
  }
  return flags_;
}

}  // namespace tw
