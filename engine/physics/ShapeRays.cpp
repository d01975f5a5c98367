/*
 * Finds where a ray enters a box, a convex polytope or an upright capsule, writing the distance
 * and the outward normal only on a hit. The box and polytope tests clip the ray to an interval,
 * keeping the latest entry and the earliest exit; the capsule test solves quadratics and takes the
 * nearest root. Callers must pass a unit direction, because the capsule's ball test relies on it.
 */
#include "engine/physics/ShapeRays.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace tw::rays {
namespace {
constexpr float kParallel = 1e-12f;
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

bool box(const glm::vec3& o, const glm::vec3& d, float maxT, const glm::vec3& he, float& t, glm::vec3& n) {
  float enter = -kInf, exit = kInf;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < kParallel) {
      // A ray parallel to this pair of faces never crosses them, so it misses if it starts outside
      // them; otherwise they set no limit, and the division below is avoided.
      if (o[i] < -he[i] || o[i] > he[i]) return false;
      continue;
    }
    float inv = 1.0f / d[i];
    float t1 = (-he[i] - o[i]) * inv, t2 = (he[i] - o[i]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      axis = i;
    }
    exit = std::min(exit, t2);
  }
  // A negative enter means the origin is inside the box or already past it. axis stays -1 only
  // when every component of d is near zero.
  if (axis < 0 || enter > exit || enter < 0.0f || enter > maxT) return false;
  n = glm::vec3(0.0f);
  n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
  t = enter;
  return true;
}

bool polytope(const glm::vec3& o, const glm::vec3& d, float maxT, const std::vector<glm::vec4>& planes, float& t,
              glm::vec3& n) {
  if (planes.size() < 4) return false;  // no volume
  float enter = -kInf, exit = kInf;
  const glm::vec4* entering = nullptr;
  for (const glm::vec4& p : planes) {
    const glm::vec3 pn(p);
    float denom = glm::dot(pn, d);
    float dist = glm::dot(pn, o) + p.w;
    if (std::abs(denom) < kParallel) {
      if (dist > 0.0f) return false;
      continue;
    }
    // Solves dist + t * denom = 0. A negative denom means the ray runs against the outward normal,
    // so it enters there; a positive one means it leaves.
    float tp = -dist / denom;
    if (denom < 0.0f) {
      if (tp > enter) {
        enter = tp;
        entering = &p;
      }
    } else {
      exit = std::min(exit, tp);
    }
  }
  if (!entering || enter > exit || enter < 0.0f || enter > maxT) return false;
  n = glm::vec3(*entering);
  t = enter;
  return true;
}

bool capsule(const glm::vec3& o, const glm::vec3& d, float maxT, float radius, float halfSegment, float& t,
             glm::vec3& n) {
  const float r2 = radius * radius;
  // Starting inside: the point is within radius of the segment.
  glm::vec3 nearest(0.0f, std::clamp(o.y, -halfSegment, halfSegment), 0.0f);
  if (glm::dot(o - nearest, o - nearest) <= r2) return false;

  // The first entry into the union of the side wall and the two end balls; the flat ends of the
  // cylinder lie inside the balls, so the side wall alone stands for the cylinder.
  float best = kInf;
  glm::vec3 bestN(0.0f);
  const float a = d.x * d.x + d.z * d.z;
  if (a > kParallel) {
    const float b = o.x * d.x + o.z * d.z;
    const float c = o.x * o.x + o.z * o.z - r2;
    const float disc = b * b - a * c;
    if (disc >= 0.0f) {
      const float tc = (-b - std::sqrt(disc)) / a;
      const float y = o.y + tc * d.y;
      if (tc >= 0.0f && std::abs(y) <= halfSegment) {
        best = tc;
        bestN = glm::vec3(o.x + tc * d.x, 0.0f, o.z + tc * d.z) / radius;
      }
    }
  }
  // With d of unit length the quadratic's leading factor is 1, so it is left out. From (0, 3, 0)
  // straight down with radius and halfSegment 0.5, the side wall is skipped, the lower ball gives
  // 3 and the upper ball 2, which wins.
  for (float cy : {-halfSegment, halfSegment}) {
    const glm::vec3 oc = o - glm::vec3(0.0f, cy, 0.0f);
    const float b = glm::dot(oc, d);
    const float c = glm::dot(oc, oc) - r2;
    const float disc = b * b - c;
    if (disc < 0.0f) continue;
    const float ts = -b - std::sqrt(disc);
    if (ts >= 0.0f && ts < best) {
      best = ts;
      bestN = (oc + ts * d) / radius;
    }
  }
  if (best == kInf || best > maxT) return false;
  t = best;
  n = glm::normalize(bestN);
  return true;
}

}  // namespace tw::rays
