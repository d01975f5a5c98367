#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ShapeRays.h"

namespace tw {
namespace {

// Bullet's box margin rounds the edges inside the box; kept small against thin boxes.
constexpr float kBoxMargin = 0.04f;
// Hull margins grow the hull outwards, so they stay tiny.
constexpr float kHullMargin = 0.001f;
constexpr float kMinExtent = 1e-4f;
// Rays longer than this are cut to it (the tree needs a finite segment).
constexpr float kLongestRay = 1e5f;
// How far past contact a sweep may go before it counts (Bullet's own tolerance is 1 mm).
constexpr float kCastAllowance = 0.002f;
// Broadphase tree re-insertions per step, at most (each about half a microsecond).
constexpr int kTreePassesPerStep = 16;

btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool finite(const ShapeDesc& d) {
  if (!finite(d.position) || !finite(d.halfExtents) || !std::isfinite(d.radius) || !std::isfinite(d.halfSegment))
    return false;
  if (!std::isfinite(d.rotation.x) || !std::isfinite(d.rotation.y) || !std::isfinite(d.rotation.z) ||
      !std::isfinite(d.rotation.w))
    return false;
  return std::all_of(d.points.begin(), d.points.end(), [](const glm::vec3& p) { return finite(p); });
}

// Outward face planes of the hull of points, for exact rays.
std::vector<glm::vec4> hullPlanes(const std::vector<glm::vec3>& points) {
  std::vector<glm::vec4> planes;
  if (points.size() < 4) return planes;
  btConvexHullComputer hull;
  hull.compute(&points[0].x, sizeof(glm::vec3), static_cast<int>(points.size()), 0.0f, 0.0f);
  if (hull.vertices.size() < 4) return planes;
  btVector3 centroid(0, 0, 0);
  for (int i = 0; i < hull.vertices.size(); ++i) centroid += hull.vertices[i];
  centroid /= static_cast<btScalar>(hull.vertices.size());
  for (int f = 0; f < hull.faces.size(); ++f) {
    const btConvexHullComputer::Edge* e = &hull.edges[hull.faces[f]];
    btVector3 a = hull.vertices[e->getSourceVertex()];
    btVector3 b = hull.vertices[e->getTargetVertex()];
    btVector3 c = hull.vertices[e->getNextEdgeOfFace()->getTargetVertex()];
    btVector3 n = (b - a).cross(c - a);
    if (n.length2() < 1e-12f) continue;
    n.normalize();
    if (n.dot(centroid - a) > 0) n = -n;
    planes.emplace_back(n.x(), n.y(), n.z(), -n.dot(a));
  }
  return planes;
}

// Within this of a face plane a point is on that face (box margins round the edges inwards).
constexpr float kOnFace = kBoxMargin + 0.005f;

}  // namespace

struct PhysicsWorld::Body {
  Collider* collider = nullptr;
  const Transform* transform = nullptr;
  uint32_t id = 0;
  size_t index = 0;  // in Impl::bodies and Impl::watch
  btCollisionObject object;
  std::unique_ptr<btConvexShape> shape;
  ShapeDesc desc;                 // as last built
  std::vector<glm::vec4> planes;  // Hull faces, shape frame
  bool trigger = false;
  bool dirty = false;             // moved or changed since the last trigger pass
  bool checked = false;           // its pairs were looked at in this trigger pass
  bool warnedBad = false;
  std::vector<Body*> overlaps;    // trigger pairs in contact now

  const btTransform& xf() const { return object.getWorldTransform(); }
  const GameObject& owner() const { return collider->gameObject(); }

  // The face under a contact point (the most upward one at an edge) and the point on its plane.
  void surfaceAt(const glm::vec3& point, const glm::vec3& contactNormal, glm::vec3& normal, glm::vec3& onFace) const {
    const glm::vec3 p = glm::inverse(desc.rotation) * (point - desc.position);
    normal = contactNormal;
    onFace = point;
    float bestUp = -2.0f;
    auto consider = [&](const glm::vec3& localNormal, const glm::vec3& localPoint) {
      const glm::vec3 n = desc.rotation * localNormal;
      if (n.y <= bestUp) return;
      bestUp = n.y;
      normal = n;
      onFace = desc.position + desc.rotation * localPoint;
    };
    if (desc.kind == ShapeDesc::Kind::Box) {
      for (int i = 0; i < 3; ++i) {
        glm::vec3 axis(0.0f), q = p;
        axis[i] = 1.0f;
        q[i] = desc.halfExtents[i];
        if (p[i] >= desc.halfExtents[i] - kOnFace) consider(axis, q);
        q[i] = -desc.halfExtents[i];
        if (p[i] <= -desc.halfExtents[i] + kOnFace) consider(-axis, q);
      }
    } else if (desc.kind == ShapeDesc::Kind::Hull) {
      for (const glm::vec4& plane : planes) {
        const glm::vec3 n(plane);
        const float dist = glm::dot(n, p) + plane.w;
        if (std::abs(dist) <= kOnFace) consider(n, p - n * dist);
      }
    }
  }
};

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{smallPools()};
  btCollisionDispatcher dispatcher{&config};
  // No pair cache: overlaps are found by our own queries, so the tree only answers AABB tests.
  btNullPairCache pairs;
  btDbvtBroadphase broadphase{&pairs};
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  mutable btVoronoiSimplexSolver simplex;
  mutable btGjkEpaPenetrationDepthSolver epa;

  std::vector<std::unique_ptr<Body>> bodies;
  // What the per-frame change test reads, packed apart from the bodies: with a thousand still
  // colliders the test is the step's main cost, and it is bound by memory.
  struct Watch {
    const Transform* transform;
    Collider* collider;
    uint32_t stamp;  // transform change stamp when last read
    bool trigger;
    bool changed() const {
      return transform->changeStamp() != stamp || collider->isTrigger != trigger || collider->shapeFieldsChanged();
    }
  };
  std::vector<Watch> watch;
  std::vector<Body*> dirty;
  mutable std::vector<Body*> scratch;
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> events;
  uint32_t nextId = 1;
  size_t pairCount = 0;
  int treeDebt = 0;  // broadphase re-insertions owed, see step()

  Impl() { broadphase.m_deferedcollide = true; }

  static btDefaultCollisionConstructionInfo smallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 16;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 16;
    return info;
  }

  // Bodies whose broadphase boxes overlap [lo, hi], into scratch.
  const std::vector<Body*>& overlapping(const btVector3& lo, const btVector3& hi) const {
    struct Collect : btBroadphaseAabbCallback {
      std::vector<Body*>* out;
      bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        out->push_back(static_cast<Body*>(obj->getUserPointer()));
        return true;
      }
    } collect;
    scratch.clear();
    collect.out = &scratch;
    const_cast<btDbvtBroadphase&>(broadphase).aabbTest(lo, hi, collect);
    return scratch;
  }

  struct Closest {
    float distance = 0.0f;
    btVector3 normalOnB{0, 0, 0};  // from B towards A
    btVector3 pointOnB{0, 0, 0};
  };
  // Signed distance between two convex shapes (negative when they overlap).
  bool closest(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb,
               Closest& out) const {
    btGjkPairDetector gjk(&a, &b, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = ta;
    in.m_transformB = tb;
    btPointCollector result;
    gjk.getClosestPoints(in, result, nullptr);
    if (!result.m_hasResult) return false;
    out.distance = result.m_distance;
    out.normalOnB = result.m_normalOnBInWorld;
    out.pointOnB = result.m_pointInWorld;
    return true;
  }

  bool overlaps(const Body& a, const Body& b) const {
    Closest c;
    return closest(*a.shape, a.xf(), *b.shape, b.xf(), c) && c.distance < 0.0f;
  }

  static bool passes(const Body& b, const QueryFilter& f) {
    return !b.trigger && &b.owner() != f.object && Physics::layersCollide(f.layer, b.owner().layer());
  }
};

PhysicsWorld::PhysicsWorld(Scene& scene) : SceneSystem(scene), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // The scene's own objects left at onDisable; what remains moved to another scene before its
  // world heard of it, so it carries on there.
  std::vector<Collider*> movers;
  for (auto& b : impl_->bodies) movers.push_back(b->collider);
  for (Collider* c : movers) {
    remove(c);
    if (&c->gameObject().scene() != &scene() && c->isActiveAndEnabled())
      c->gameObject().scene().system<PhysicsWorld>().add(c);
  }
}

void PhysicsWorld::onPhase(FramePhase phase) {
  if (phase == FramePhase::Collision) step();
}

void PhysicsWorld::step() {
  syncTransforms();
  evaluateTriggers();
  dispatchTriggerEvents();
  // Keep the tree tight as the road is laid and recycled: leaves placed early sit badly once
  // the tree has grown around them, and a loose tree doubles the cost of a ray. Each collider
  // added or removed earns one re-insertion, spread over the steps that follow.
  if (impl_->treeDebt > 0) {
    const int passes = std::min(impl_->treeDebt, kTreePassesPerStep);
    impl_->broadphase.m_sets[0].optimizeIncremental(passes);
    impl_->treeDebt -= passes;
  }
}

size_t PhysicsWorld::colliderCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::triggerPairCount() const { return impl_->pairCount; }

// --- Registration and sync ---

void PhysicsWorld::add(Collider* collider) {
  if (collider->world_ == this) return;
  if (collider->world_) collider->world_->remove(collider);
  auto body = std::make_unique<Body>();
  Body& b = *body;
  b.collider = collider;
  b.transform = &collider->transform();
  b.id = impl_->nextId++;
  b.index = impl_->bodies.size();
  b.object.setUserPointer(&b);
  impl_->bodies.push_back(std::move(body));
  impl_->watch.push_back({b.transform, collider, 0, false});
  impl_->treeDebt = std::min(impl_->treeDebt + 1, 1 << 20);
  collider->world_ = this;
  collider->body_ = &b;
  sync(b);
}

void PhysicsWorld::remove(Collider* collider) {
  if (collider->world_ != this) return;
  Body* b = static_cast<Body*>(collider->body_);
  for (Body* p : b->overlaps) {
    std::erase(p->overlaps, b);
    --impl_->pairCount;
  }
  if (b->dirty) std::replace(impl_->dirty.begin(), impl_->dirty.end(), b, static_cast<Body*>(nullptr));
  if (b->object.getBroadphaseHandle()) impl_->world.removeCollisionObject(&b->object);
  collider->world_ = nullptr;
  collider->body_ = nullptr;
  auto& bodies = impl_->bodies;
  auto& watch = impl_->watch;
  const size_t i = b->index;
  if (i + 1 != bodies.size()) {
    std::swap(bodies[i], bodies.back());
    std::swap(watch[i], watch.back());
    bodies[i]->index = i;
  }
  bodies.pop_back();
  watch.pop_back();
  impl_->treeDebt = std::min(impl_->treeDebt + 1, 1 << 20);
}

void PhysicsWorld::refresh(Collider* collider) {
  if (collider->world_ != this) return;
  Body& b = *static_cast<Body*>(collider->body_);
  if (impl_->watch[b.index].changed()) sync(b);
}

void PhysicsWorld::syncTransforms() {
  std::vector<Collider*> moved;
  auto& watch = impl_->watch;
  for (size_t i = 0; i < watch.size(); ++i) {
    if (!watch[i].changed()) continue;
    Body& b = *impl_->bodies[i];
    // An object handed to another scene under a new parent joins that world. One moved by
    // dontDestroyOnLoad stays put until its old world goes, which hands it on.
    if (&b.owner().scene() != &scene()) {
      moved.push_back(b.collider);
      continue;
    }
    sync(b);
  }
  for (Collider* c : moved) c->gameObject().scene().system<PhysicsWorld>().add(c);
}

void PhysicsWorld::markDirty(Body& b) {
  if (b.dirty) return;
  b.dirty = true;
  impl_->dirty.push_back(&b);
}

void PhysicsWorld::sync(Body& b) {
  ShapeDesc d = b.collider->shapeDesc();
  b.collider->rememberShapeFields();
  b.trigger = b.collider->isTrigger;
  impl_->watch[b.index].stamp = b.transform->changeStamp();
  impl_->watch[b.index].trigger = b.trigger;
  if (!finite(d)) {
    if (!b.warnedBad) Log::warning("Physics: ", b.owner().name(), " has a non-finite placement; its collider stays put");
    b.warnedBad = true;
    if (b.shape) return;
    d = ShapeDesc{};  // a first placement is needed all the same
    d.kind = ShapeDesc::Kind::Box;
    d.halfExtents = glm::vec3(kMinExtent);
  }
  if (!b.shape || !d.sameForm(b.desc)) {
    switch (d.kind) {
      case ShapeDesc::Kind::Box: {
        glm::vec3 he = glm::max(d.halfExtents, glm::vec3(kMinExtent));
        auto box = std::make_unique<btBoxShape>(bt(he));
        box->setMargin(std::min(kBoxMargin, 0.5f * std::min({he.x, he.y, he.z})));
        b.shape = std::move(box);
        b.planes.clear();
        break;
      }
      case ShapeDesc::Kind::Hull: {
        auto hull = std::make_unique<btConvexHullShape>();
        // No points yet (fields are often set just after the component is added): a point.
        if (d.points.empty()) hull->addPoint(btVector3(0, 0, 0), false);
        for (const glm::vec3& p : d.points) hull->addPoint(bt(p), false);
        hull->recalcLocalAabb();
        hull->setMargin(kHullMargin);
        b.planes = hullPlanes(d.points);
        b.shape = std::move(hull);
        break;
      }
      case ShapeDesc::Kind::Capsule:
        b.shape = std::make_unique<btCapsuleShape>(std::max(d.radius, kMinExtent), 2.0f * std::max(d.halfSegment, 0.0f));
        b.planes.clear();
        break;
    }
    b.object.setCollisionShape(b.shape.get());
  }
  btTransform xf(btQuaternion(d.rotation.x, d.rotation.y, d.rotation.z, d.rotation.w), bt(d.position));
  if (d.kind == ShapeDesc::Kind::Capsule) xf.setBasis(btMatrix3x3::getIdentity());
  b.object.setWorldTransform(xf);
  if (b.object.getBroadphaseHandle()) {
    impl_->world.updateSingleAabb(&b.object);
  } else {
    impl_->world.addCollisionObject(&b.object);
  }
  b.desc = std::move(d);
  markDirty(b);
}

// --- Triggers ---

void PhysicsWorld::evaluateTriggers() {
  Impl& m = *impl_;
  auto unpair = [&m](Body* a, Body* b) {
    std::erase(a->overlaps, b);
    std::erase(b->overlaps, a);
    --m.pairCount;
  };
  // Index loop over a list that does not grow here; removed bodies left nulls.
  for (size_t i = 0; i < m.dirty.size(); ++i) {
    Body* d = m.dirty[i];
    if (!d) continue;
    // Pairs that came apart. A partner already checked in this pass has tested the pair.
    for (size_t k = 0; k < d->overlaps.size();) {
      Body* p = d->overlaps[k];
      bool keep = p->checked || ((d->trigger || p->trigger) && m.overlaps(*d, *p) &&
                                 Physics::layersCollide(d->owner().layer(), p->owner().layer()));
      if (keep) {
        ++k;
      } else {
        unpair(d, p);
      }
    }
    // Pairs that came together.
    const btBroadphaseProxy* proxy = d->object.getBroadphaseHandle();
    const std::vector<Body*>& candidates = m.overlapping(proxy->m_aabbMin, proxy->m_aabbMax);
    for (Body* c : candidates) {
      if (c == d || c->checked || !(d->trigger || c->trigger) || &c->owner() == &d->owner()) continue;
      if (!Physics::layersCollide(d->owner().layer(), c->owner().layer())) continue;
      if (std::find(d->overlaps.begin(), d->overlaps.end(), c) != d->overlaps.end()) continue;
      if (!m.overlaps(*d, *c)) continue;
      d->overlaps.push_back(c);
      c->overlaps.push_back(d);
      ++m.pairCount;
      Body* trigger = d->trigger ? d : c;
      Body* other = trigger == d ? c : d;
      m.events.emplace_back(trigger->collider, other->collider);
    }
    d->checked = true;
  }
  for (Body* d : m.dirty)
    if (d) d->dirty = d->checked = false;
  m.dirty.clear();
}

namespace {
void sendTriggerEnter(Collider& self, Collider& other) {
  GameObject& go = self.gameObject();
  // Index loop: a handler may add components.
  for (size_t i = 0; i < go.components().size(); ++i) {
    Component* c = go.components()[i].get();
    if (c->isActiveAndEnabled()) c->onTriggerEnter(other);
  }
}
}  // namespace

void PhysicsWorld::dispatchTriggerEvents() {
  // Handlers may add, remove or move colliders, or step this world again; work on a copy.
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> events;
  events.swap(impl_->events);
  for (auto& [a, b] : events) {
    if (!a || !b || !a->attached() || !b->attached()) continue;
    sendTriggerEnter(*a, *b);
    if (a && b) sendTriggerEnter(*b, *a);
  }
}

// --- Queries ---

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, TriggerQuery triggers) const {
  if (!finite(origin) || !finite(direction) || std::isnan(maxDistance) || maxDistance <= 0.0f) return false;
  const float len = glm::length(direction);
  if (!(len > 1e-12f)) return false;
  const glm::vec3 dir = direction / len;
  const float reach = std::min(maxDistance, kLongestRay);

  struct Ray : btBroadphaseRayCallback {
    glm::vec3 origin, dir;
    float best;
    LayerMask mask;
    TriggerQuery triggers;
    RaycastHit* hit = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
      const Body& b = *static_cast<const Body*>(obj->getUserPointer());
      if (!(mask & Layers::bit(b.owner().layer()))) return true;
      if (b.trigger && triggers == TriggerQuery::Ignore) return true;
      // Into the shape's frame: rotation and translation only (scale is baked into the shape).
      const glm::quat inv = glm::inverse(b.desc.rotation);
      const glm::vec3 o = inv * (origin - b.desc.position);
      const glm::vec3 d = inv * dir;
      float t = 0.0f;
      glm::vec3 n(0.0f);
      bool got = false;
      switch (b.desc.kind) {
        case ShapeDesc::Kind::Box:
          got = rays::box(o, d, best, b.desc.halfExtents, t, n);
          break;
        case ShapeDesc::Kind::Hull:
          got = rays::polytope(o, d, best, b.planes, t, n);
          break;
        case ShapeDesc::Kind::Capsule:
          got = rays::capsule(o, d, best, b.desc.radius, b.desc.halfSegment, t, n);
          break;
      }
      if (got && t < best) {
        best = t;
        hit->collider = b.collider;
        hit->gameObject = &b.collider->gameObject();
        hit->distance = t;
        hit->point = origin + dir * t;
        hit->normal = glm::normalize(b.desc.rotation * n);
      }
      return true;
    }
  } ray;
  ray.origin = origin;
  ray.dir = dir;
  ray.best = reach;
  ray.mask = mask;
  ray.triggers = triggers;
  RaycastHit found;
  found.collider = nullptr;
  ray.hit = &found;
  for (int i = 0; i < 3; ++i) {
    ray.m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
  }
  ray.m_signs[0] = ray.m_rayDirectionInverse[0] < 0.0f;
  ray.m_signs[1] = ray.m_rayDirectionInverse[1] < 0.0f;
  ray.m_signs[2] = ray.m_rayDirectionInverse[2] < 0.0f;
  ray.m_lambda_max = reach;
  const_cast<btDbvtBroadphase&>(impl_->broadphase).rayTest(bt(origin), bt(origin + dir * reach), ray);
  if (!found.collider) return false;
  hit = found;
  return true;
}

bool PhysicsWorld::sweepCapsule(const Capsule& capsule, float skin, const glm::vec3& delta, const QueryFilter& filter,
                                SweepHit& hit) const {
  const Impl& m = *impl_;
  const float outer = capsule.radius + skin;
  btCapsuleShape shape(outer, 2.0f * capsule.halfSegment);
  btCapsuleShape core(capsule.radius, 2.0f * capsule.halfSegment);
  const btTransform from(btQuaternion::getIdentity(), bt(capsule.center));
  const btTransform to(btQuaternion::getIdentity(), bt(capsule.center + delta));
  const glm::vec3 reach(outer, capsule.halfSegment + outer, outer);
  const glm::vec3 lo = glm::min(capsule.center, capsule.center + delta) - reach;
  const glm::vec3 hi = glm::max(capsule.center, capsule.center + delta) + reach;

  bool found = false;
  float best = 1.0f;
  float bestFacing = 0.0f;
  const std::vector<Body*>& candidates = m.overlapping(bt(lo), bt(hi));
  for (const Body* b : candidates) {
    if (!Impl::passes(*b, filter)) continue;
    btContinuousConvexCollision cast(&shape, b->shape.get(), &m.simplex, &m.epa);
    btConvexCast::CastResult result;
    // Bullet counts a millimetre short of contact as contact. Shifted to a millimetre past it,
    // a capsule gliding exactly skin above the road cannot "hit" the seam it glides over.
    result.m_allowedPenetration = kCastAllowance;
    if (!cast.calcTimeOfImpact(from, to, b->xf(), b->xf(), result)) continue;
    if (result.m_normal.length2() < 1e-4f || result.m_fraction > best) continue;
    glm::vec3 n = glm::normalize(gl(result.m_normal));
    glm::vec3 point = gl(result.m_hitPoint);
    // The skinned shape touches at the hit, where GJK's normal is ill-conditioned; the bare
    // capsule there stands skin clear of the surface and gives the true one.
    if (skin > 0.0f) {
      Impl::Closest c;
      const btTransform at(btQuaternion::getIdentity(), bt(capsule.center + delta * result.m_fraction));
      if (m.closest(core, at, *b->shape, b->xf(), c) && c.distance > 0.0f && c.normalOnB.length2() > 1e-8f) {
        n = glm::normalize(gl(c.normalOnB));
        point = gl(c.pointOnB);
      }
    }
    // Bullet calls anything within a millimetre a contact; one the move only grazes (a floor
    // slid along) blocks nothing and must not hide the real one.
    if (glm::dot(n, delta) > -1e-3f * glm::length(delta)) continue;
    // Of two contacts at the same instant keep the one that blocks the move most.
    const float facing = glm::dot(n, delta);
    if (found && result.m_fraction > best - 1e-6f && facing >= bestFacing) continue;
    found = true;
    best = result.m_fraction;
    bestFacing = facing;
    hit.collider = b->collider;
    hit.fraction = std::clamp(result.m_fraction, 0.0f, 1.0f);
    hit.point = point;
    hit.normal = n;
    b->surfaceAt(point, n, hit.surfaceNormal, hit.surfacePoint);
  }
  return found;
}

bool PhysicsWorld::deepestPenetration(const Capsule& capsule, const QueryFilter& filter, Penetration& out) const {
  const Impl& m = *impl_;
  btCapsuleShape shape(capsule.radius, 2.0f * capsule.halfSegment);
  const btTransform xf(btQuaternion::getIdentity(), bt(capsule.center));
  const glm::vec3 reach(capsule.radius, capsule.halfSegment + capsule.radius, capsule.radius);
  const std::vector<Body*>& candidates = m.overlapping(bt(capsule.center - reach), bt(capsule.center + reach));
  bool found = false;
  // Touching counts: a capsule set down exactly on the road is lifted to its skin.
  float deepest = -1e-4f;
  for (const Body* b : candidates) {
    if (!Impl::passes(*b, filter)) continue;
    Impl::Closest c;
    if (!m.closest(shape, xf, *b->shape, b->xf(), c) || -c.distance <= deepest) continue;
    if (c.normalOnB.length2() < 1e-8f) continue;
    found = true;
    deepest = -c.distance;
    out.collider = b->collider;
    out.depth = std::max(0.0f, -c.distance);
    out.normal = glm::normalize(gl(c.normalOnB));
    out.point = gl(c.pointOnB);
  }
  return found;
}

}  // namespace tw
