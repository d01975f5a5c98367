/*
 * Stores a box as centre and size and derives its corners on demand; growing it goes through the
 * corner form and back.
 */
#pragma once
// Axis-aligned bounds: centre and size, as meshes and colliders report them.

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace tw {

struct Bounds {
  glm::vec3 center{0.0f};
  // A default box is a point at the origin, so encapsulate() stretches it from there.
  glm::vec3 size{0.0f};

  glm::vec3 extents() const { return size * 0.5f; }
  glm::vec3 min() const { return center - size * 0.5f; }
  glm::vec3 max() const { return center + size * 0.5f; }
  static Bounds fromMinMax(const glm::vec3& lo, const glm::vec3& hi) { return {(lo + hi) * 0.5f, hi - lo}; }
  void encapsulate(const glm::vec3& p) { *this = fromMinMax(glm::min(min(), p), glm::max(max(), p)); }
  bool contains(const glm::vec3& p) const {
    glm::vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
};

}  // namespace tw
