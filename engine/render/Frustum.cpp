/*
 * Extracts six inward-facing planes from a view-projection matrix and tests boxes and points
 * against them by signed distance.
 */
#include "engine/render/Frustum.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace tw {

Frustum::Frustum(const glm::mat4& m) {
  // Gribb & Hartmann: rows of the matrix combined.
  glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  // The near plane r3 + r2 encodes z >= -w, so clip depth is taken to run from -w to w.
  planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (glm::vec4& p : planes_) {
    float len = glm::length(glm::vec3(p));
    if (len > 0.0f) p /= len;
  }
}

bool Frustum::intersects(const Bounds& b) const {
  glm::vec3 c = b.center, e = b.extents();
  for (const glm::vec4& p : planes_) {
    // The box's reach along the normal: extents (1, 2, 3) against normal (0, 1, 0) give 2.
    float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  }
  return true;
}

bool Frustum::contains(const glm::vec3& q) const {
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), q) + p.w < 0.0f) return false;
  return true;
}

}  // namespace tw
