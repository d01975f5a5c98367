#pragma once
// Exact ray tests against the primitive shapes, in each shape's own frame. The direction is a
// unit vector; t is the distance to the entry point. A ray that starts inside a shape does not
// hit it (the shape is what the ray leaves, not what it meets).

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace tw::rays {

// Box centred on the origin with half extents he.
bool box(const glm::vec3& o, const glm::vec3& d, float maxT, const glm::vec3& he, float& t, glm::vec3& n);
// Convex polytope given by outward planes (n, w) with dot(n, p) + w <= 0 inside.
bool polytope(const glm::vec3& o, const glm::vec3& d, float maxT, const std::vector<glm::vec4>& planes, float& t,
              glm::vec3& n);
// Capsule around the segment (0, -halfSegment, 0)..(0, halfSegment, 0).
bool capsule(const glm::vec3& o, const glm::vec3& d, float maxT, float radius, float halfSegment, float& t,
             glm::vec3& n);

}  // namespace tw::rays
