#pragma once
// The frame's draw list without any GPU work: gathers visible mesh renderers, culls them against
// the camera frustum and orders them into batches (opaque: each run of equal material and mesh
// becomes one instanced draw, its instances near to far, and the batches go by the material's
// draw order, then nearest first, so the depth test rejects hidden pixels before they are shaded;
// transparent far to near). Headless tests check the
// decisions here; the renderer only executes them.

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Frustum.h"

namespace tw {

class Mesh;
class Material;

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;  // null draws with the default white material
  glm::mat4 model{1.0f};
  float depth = 0.0f;  // distance along the camera's forward, for transparent ordering
  float nearDepth = 0.0f;  // the bounds' nearest point along it, for opaque front to back
  bool transparent = false;
};

struct DrawBatch {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  uint32_t first = 0;  // into items()
  uint32_t count = 0;
  bool transparent = false;
  float nearDepth = 0.0f;  // the nearest item's
  int drawOrder = 0;       // the material's
};

class RenderQueue {
 public:
  void clear();
  // Every live, visible MeshRenderer with a mesh whose world bounds touch the frustum.
  void collect(const Frustum& frustum, const glm::vec3& cameraPosition, const glm::vec3& cameraForward);
  void add(const DrawItem& item) { items_.push_back(item); }
  // Orders the items and groups them into batches.
  void build();

  const std::vector<DrawItem>& items() const { return items_; }
  const std::vector<DrawBatch>& batches() const { return batches_; }
  int culledCount() const { return culled_; }

 private:
  std::vector<DrawItem> items_;
  std::vector<DrawItem> sorted_;
  std::vector<uint32_t> order_;
  std::vector<DrawBatch> batches_;
  int culled_ = 0;
};

}  // namespace tw
