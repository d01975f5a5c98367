/*
 * Turns the registered mesh renderers into a sorted item list and a list of batches that index
 * into it. A frame calls clear, then collect or add, then build; the batches hold positions in the
 * sorted items, so adding items afterwards calls for another build.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace tw {

void RenderQueue::clear() {
  items_.clear();
  batches_.clear();
  culled_ = 0;
}

void RenderQueue::collect(const Frustum& frustum, const glm::vec3& cameraPosition, const glm::vec3& cameraForward) {
  for (MeshRenderer* r : RenderRegistry<MeshRenderer>::all()) {
    if (!r->visible || !r->mesh || r->mesh->indices.empty() || !r->isActiveAndEnabled()) continue;
    Bounds b = r->worldBounds();
    if (!frustum.intersects(b)) {
      ++culled_;
      continue;
    }
    const Material* m = r->material.get();
    DrawItem item;
    item.mesh = r->mesh.get();
    item.material = m;
    item.model = r->transform().localToWorldMatrix();
    item.depth = glm::dot(b.center - cameraPosition, cameraForward);
    // The box's half size projected on the view direction: a box centred 10 ahead and 4 deep along
    // the view gives 10 - 2 = 8.
    item.nearDepth = item.depth - glm::dot(glm::abs(cameraForward), b.size * 0.5f);
    item.transparent = m && (m->transparent || m->baseColor.a < 0.999f);
    items_.push_back(item);
  }
}

void RenderQueue::build() {
  batches_.clear();
  order_.resize(items_.size());
  // Sorts indices rather than items, so the matrices are copied once, after the order is settled.
  for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  auto matId = [](const DrawItem& d) { return d.material ? d.material->id() : 0; };
  std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
    const DrawItem& x = items_[a];
    const DrawItem& y = items_[b];
    if (x.transparent != y.transparent) return !x.transparent;
    if (x.transparent) {
      if (x.depth != y.depth) return x.depth > y.depth;  // far first, so nearer glass covers it
      return a < b;
    }
    if (matId(x) != matId(y)) return matId(x) < matId(y);
    if (x.mesh->id() != y.mesh->id()) return x.mesh->id() < y.mesh->id();
    if (x.nearDepth != y.nearDepth) return x.nearDepth < y.nearDepth;
    // std::sort is not stable; the index settles ties so equal items keep their collected order.
    return a < b;
  });
  sorted_.clear();
  sorted_.reserve(items_.size());
  for (uint32_t i : order_) sorted_.push_back(items_[i]);
  items_.swap(sorted_);

  for (uint32_t i = 0; i < items_.size(); ++i) {
    const DrawItem& d = items_[i];
    if (!batches_.empty()) {
      DrawBatch& last = batches_.back();
      // Comparing with the last batch is enough, since sorting made equal opaque items neighbours.
      // Transparent items join only when they happen to be adjacent in depth order.
      if (last.mesh == d.mesh && last.material == d.material && last.transparent == d.transparent) {
        ++last.count;
        continue;
      }
    }
    batches_.push_back(DrawBatch{d.mesh, d.material, i, 1, d.transparent, d.nearDepth, d.material ? d.material->drawOrder : 0});
  }
  // Opaque batches by draw order, then nearest first (their first instance is their nearest);
  // ties keep material order.
  auto opaqueEnd = std::find_if(batches_.begin(), batches_.end(), [](const DrawBatch& b) { return b.transparent; });
  // Moves the batches but not the items, so each batch's first index stays valid.
  std::stable_sort(batches_.begin(), opaqueEnd, [](const DrawBatch& a, const DrawBatch& b) {
    if (a.drawOrder != b.drawOrder) return a.drawOrder < b.drawOrder;
    return a.nearDepth < b.nearDepth;
  });
}

}  // namespace tw
