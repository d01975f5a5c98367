#pragma once
// Draws a mesh with a material at its object's transform.

#include <memory>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace tw {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) : mesh(std::move(m)), material(std::move(mat)) {}
  ~MeshRenderer() override;

  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;  // shared; null draws white
  bool visible = true;
  bool castShadow = false;  // reserved: shadows come from BlobShadow

  // This object's own material, copied from the shared one on first use, so changing it (say,
  // "_EmissionFactor") leaves every other object alone.
  Material& instanceMaterial();
  bool hasInstanceMaterial() const { return ownsMaterial_; }

  // Mesh bounds carried through the world matrix (an AABB around the transformed box).
  Bounds worldBounds() const;

  void onEnable() override;
  void onDisable() override;
  int& registrySlot() { return slot_; }

 private:
  bool ownsMaterial_ = false;
  int slot_ = -1;
};

}  // namespace tw
