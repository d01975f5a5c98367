#pragma once
// Assembles models from primitives and voxel grids into one mesh with per-vertex colour, so a
// whole character or vehicle draws as a single mesh.

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

namespace tw {

class MeshBuilder {
 public:
  using Quat = glm::quat;
  static inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

  MeshBuilder& addBox(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color,
                      const Quat& rotation = kIdentity);
  MeshBuilder& addRoundedBox(const glm::vec3& center, const glm::vec3& size, float radius, const glm::vec4& color,
                             const Quat& rotation = kIdentity);
  MeshBuilder& addCylinder(const glm::vec3& center, float radius, float height, const glm::vec4& color,
                           int segments = 16, const Quat& rotation = kIdentity);
  MeshBuilder& addCone(const glm::vec3& center, float radius, float height, const glm::vec4& color,
                       int segments = 16, const Quat& rotation = kIdentity);
  MeshBuilder& addSphere(const glm::vec3& center, float radius, const glm::vec4& color, int rings = 8,
                         int segments = 12);
  MeshBuilder& addCapsule(const glm::vec3& center, float radius, float height, const glm::vec4& color,
                          const Quat& rotation = kIdentity);
  MeshBuilder& addWedge(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color,
                        const Quat& rotation = kIdentity);
  MeshBuilder& addPlane(const glm::vec3& center, float width, float depth, const glm::vec4& color);
  // Copies another mesh through a transform, tinting its vertex colours.
  MeshBuilder& addMesh(const Mesh& mesh, const glm::mat4& transform, const glm::vec4& color = glm::vec4(1.0f));
  // A voxel grid: cells[x + dims.x * (y + dims.y * z)] is 0 for empty or n for palette[n - 1].
  // Only faces between a filled and an empty cell are emitted. The grid's minimum corner sits at
  // origin; out-of-range palette entries draw magenta so a bad table shows rather than crashes.
  MeshBuilder& addVoxels(const glm::ivec3& dims, const std::vector<uint8_t>& cells,
                         const std::vector<glm::vec4>& palette, float voxelSize,
                         const glm::vec3& origin = glm::vec3(0.0f));

  // Drops every triangle whose corners all lie inside another box, sphere or cylinder added to
  // this builder: a convex solid hides whatever it encloses from any view outside it, so an
  // opaque model looks the same with fewer triangles to rasterise. Cost grows with triangles
  // times solids: meant for one small part (a tree, a house) before it joins a larger model.
  MeshBuilder& dropEnclosed();

  size_t vertexCount() const { return vertices_.size(); }
  size_t triangleCount() const { return indices_.size() / 3; }
  std::shared_ptr<Mesh> build() const;

 private:
  // A convex solid's inside, shrunk to what its flat faces surely contain.
  struct Solid {
    enum Kind { Box, Ball, Column } kind;
    glm::mat4 toLocal;  // world to the solid's frame (centred, axis-aligned)
    glm::vec3 half;     // Box: half extents; Column: radius, half height, radius; Ball: radius
    size_t firstIndex, endIndex;  // its own triangles
    bool contains(const glm::vec3& p) const;
  };
  void addSolid(Solid::Kind kind, const glm::mat4& placement, const glm::vec3& half, size_t firstIndex);
  std::vector<Solid> solids_;

  uint32_t vertex(const glm::mat4& m, const glm::mat3& n, const glm::vec3& p, const glm::vec3& normal,
                  const glm::vec4& color, const glm::vec2& uv = glm::vec2(0.0f));
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);  // a b c d counter-clockwise
  void tri(uint32_t a, uint32_t b, uint32_t c);
  void lathe(const glm::mat4& m, const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals,
             const glm::vec4& color, int segments);

  std::vector<MeshVertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace tw
