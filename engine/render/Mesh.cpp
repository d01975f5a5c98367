/*
 * Tracks a mesh's identity and version, computes its bounds on demand, and makes each primitive by
 * running a fresh MeshBuilder with one white shape. The vertices are public, so bounds() relies on
 * its cached box until markChanged() sets the dirty flag.
 */
#include "engine/render/Mesh.h"

#include <atomic>

#include "engine/render/MeshBuilder.h"

namespace tw {

namespace {
std::atomic<uint64_t> gNextMeshId{1};
const glm::vec4 kWhite(1.0f);
}  // namespace

Mesh::Mesh() : id_(gNextMeshId++) {}

Bounds Mesh::bounds() const {
  if (boundsDirty_) {
    if (vertices.empty()) {
      bounds_ = Bounds{};
    } else {
      // Starting from a real vertex keeps the origin out of the box: x values 2 and 5 give 2 to 5,
      // not 0 to 5.
      glm::vec3 lo = vertices[0].position, hi = lo;
      for (const MeshVertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
      }
      bounds_ = Bounds::fromMinMax(lo, hi);
    }
    boundsDirty_ = false;
  }
  return bounds_;
}

void Mesh::markChanged() {
  boundsDirty_ = true;
  // The id stays fixed through edits, so the version is what tells a holder of a copy that it is
  // stale.
  ++version_;
}

std::shared_ptr<Mesh> Mesh::box(const glm::vec3& size) { return MeshBuilder().addBox({}, size, kWhite).build(); }

std::shared_ptr<Mesh> Mesh::roundedBox(const glm::vec3& size, float radius) {
  return MeshBuilder().addRoundedBox({}, size, radius, kWhite).build();
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
  return MeshBuilder().addCylinder({}, radius, height, kWhite, segments).build();
}

std::shared_ptr<Mesh> Mesh::cone(float radius, float height, int segments) {
  return MeshBuilder().addCone({}, radius, height, kWhite, segments).build();
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int rings, int segments) {
  return MeshBuilder().addSphere({}, radius, kWhite, rings, segments).build();
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height) {
  return MeshBuilder().addCapsule({}, radius, height, kWhite).build();
}

std::shared_ptr<Mesh> Mesh::wedge(const glm::vec3& size) { return MeshBuilder().addWedge({}, size, kWhite).build(); }

std::shared_ptr<Mesh> Mesh::plane(float width, float depth) {
  return MeshBuilder().addPlane({}, width, depth, kWhite).build();
}

}  // namespace tw
