/*
 * Places objects in a tree: local values are the source, and world ones are derived from the
 * parent chain. Setters end in markDirty, which flags the node and its descendants;
 * localToWorldMatrix rebuilds on the next read, ancestors first. So a clean node has clean
 * ancestors, the rule that lets markDirty stop early. World setters convert into the parent's
 * space and then go through the local setters.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string_view>

#include "engine/core/GameObject.h"

namespace tw {

void Transform::markDirty() {
  // A subtree already dirty has dirty descendants too, so the walk stops there.
  if (dirty_) {
    ++stamp_;
    return;
  }
  dirty_ = true;
  ++stamp_;
  for (Transform* c : children_) c->markDirty();
}

const glm::mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    // Scale acts first, then rotation, then translation: with no rotation, local x = 1 under scale
    // 2 and position 5 lands at 7.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::setLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  markDirty();
}
void Transform::setLocalRotation(const glm::quat& r) {
  localRotation_ = glm::normalize(r);
  markDirty();
}
void Transform::setLocalScale(const glm::vec3& s) {
  localScale_ = s;
  markDirty();
}

glm::quat Transform::eulerToQuat(const glm::vec3& d) {
  glm::vec3 r = glm::radians(d);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 Transform::quatToEuler(const glm::quat& q) {
  // Inverse of y * x * z: read the angles back off the rotation matrix.
  glm::mat3 m = glm::mat3_cast(q);
  // For y * x * z this element is -sin(x). Rounding can push it slightly past 1, where asin gives
  // NaN.
  float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down, y and z turn about the same axis, so y takes the combined turn
    // and z is 0: (90, 30, 10) reads back as (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float deg) {
    float w = std::fmod(deg, 360.0f);
    return w < 0 ? w + 360.0f : w;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

glm::vec3 Transform::localEulerAngles() const { return quatToEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(eulerToQuat(degrees)); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::setPosition(const glm::vec3& p) {
  if (parent_) {
    setLocalPosition(glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)));
  } else {
    setLocalPosition(p);
  }
}

glm::quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const glm::quat& r) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
  setPosition(p);
  setRotation(r);
}

glm::vec3 Transform::eulerAngles() const { return quatToEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(eulerToQuat(degrees)); }

// Multiplies per axis and ignores rotation, so it is only approximate when a rotated child sits
// under a non-uniform scale.
glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::rotate(const glm::vec3& worldAxis, float degrees) {
  setRotation(glm::angleAxis(glm::radians(degrees), glm::normalize(worldAxis)) * rotation());
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}
// Undoes rotation only, so the vector keeps its length whatever the scale.
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(rotation()) * world;
}

void Transform::detachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  // Moving under itself or a descendant would make a loop that the walks up the parents never
  // leave.
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(this))) return;
  // Read while the old parent is still linked; after the relink these would give the new
  // placement.
  glm::vec3 worldPos = position();
  glm::quat worldRot = rotation();
  glm::vec3 worldScale = lossyScale();
  detachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(worldPos, 1.0f));
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRot);
      // Per axis: world scale 2 under a parent of scale 4 needs local 0.5.
      localScale_ = worldScale / parent_->lossyScale();
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  dirty_ = false;  // force the walk to reach every descendant
  markDirty();
  owner_->onParentChanged();
}

// Takes the first child with a matching name at each level and does not go back to try a
// same-named sibling. An empty path returns this transform.
Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->name() == part) { next = c; break; }
    if (!next) return nullptr;
    cur = next;
    // npos + 1 wraps to 0, so without this the last part would be searched for again one level
    // down.
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// True for the transform itself too, and false for null.
bool Transform::isChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

}  // namespace tw
