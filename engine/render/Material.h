#pragma once
// Surface look: base colour (times the vertex colour), emission, named float properties and an
// optional texture. Shared between renderers unless one asks for its own copy.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/DrawList2D.h"

namespace tw {

class Material {
 public:
  Material();
  explicit Material(const glm::vec4& color);

  glm::vec4 baseColor{1.0f};
  glm::vec3 emission{0.0f};  // added light, times "_EmissionFactor" (1 when the property is unset)
  bool unlit = false;        // colour as is: no lighting (sky props, UI-like objects in the world)
  bool transparent = false;  // alpha blended after the opaque pass, not depth-written
  // Opaque batches draw in rising order, nearest first within one. Ground that everything else
  // stands on takes a later order: drawn after what covers it, those pixels fail the depth test
  // instead of being shaded twice. A later order loses depth ties to what came before, so the
  // picture is the one drawing it first would give; within such a mesh, later triangles lose
  // ties to earlier ones (put a decal before the surface it lies on).
  int drawOrder = 0;
  std::shared_ptr<ImageData> texture;

  void setFloat(const std::string& name, float value);
  // def when the property was never set.
  float getFloat(const std::string& name, float def = 0.0f) const;
  bool hasFloat(const std::string& name) const;
  const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }

  // The glow the shader adds: emission times "_EmissionFactor".
  glm::vec3 emissionTerm() const;

  // A copy with a new id, for one object's own changes.
  std::shared_ptr<Material> clone() const;
  // Unique for the life of the program; the renderer sorts and batches on it.
  uint64_t id() const { return id_; }

 private:
  uint64_t id_;
  std::vector<std::pair<std::string, float>> floats_;  // few entries: a flat list beats a map
};

}  // namespace tw
