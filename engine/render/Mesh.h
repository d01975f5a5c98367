#pragma once
// Triangle meshes with per-vertex colour, built on the CPU. Nothing here touches the GPU: the
// renderer uploads a mesh the first time it draws it and again whenever its version changes.
// Winding: counter-clockwise seen from outside, i.e. cross(b - a, c - a) points out of the mesh.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Bounds.h"

namespace tw {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec4 color{1.0f};
  glm::vec2 uv{0.0f};
};

class Mesh {
 public:
  Mesh();

  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles

  // Local-space bounds of the vertices (zero-sized at the origin for an empty mesh).
  Bounds bounds() const;
  // Call after editing vertices or indices: bounds are recomputed and the GPU copy refreshed.
  void markChanged();
  uint32_t version() const { return version_; }
  // Unique for the life of the program; the renderer keys its GPU copies and batches on it.
  uint64_t id() const { return id_; }
  size_t triangleCount() const { return indices.size() / 3; }

  // Primitives, centred on the origin, white.
  static std::shared_ptr<Mesh> box(const glm::vec3& size);
  static std::shared_ptr<Mesh> roundedBox(const glm::vec3& size, float radius);
  static std::shared_ptr<Mesh> cylinder(float radius, float height, int segments = 16);  // along y
  static std::shared_ptr<Mesh> cone(float radius, float height, int segments = 16);      // tip at +y
  static std::shared_ptr<Mesh> sphere(float radius, int rings = 8, int segments = 12);
  static std::shared_ptr<Mesh> capsule(float radius, float height);  // height includes the caps
  // A ramp: full height at +z, down to nothing at -z; size is its bounding box.
  static std::shared_ptr<Mesh> wedge(const glm::vec3& size);
  // Flat in x-z facing +y.
  static std::shared_ptr<Mesh> plane(float width, float depth);

 private:
  uint64_t id_;
  uint32_t version_ = 1;
  mutable Bounds bounds_;
  mutable bool boundsDirty_ = true;
};

}  // namespace tw
