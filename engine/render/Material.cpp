/*
 * Gives materials ids from an atomic counter, so construction on several threads cannot repeat
 * one. Float properties are found by linear search, and setFloat overwrites a match, keeping names
 * unique.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace tw {

namespace {
std::atomic<uint64_t> gNextMaterialId{1};
}  // namespace

Material::Material() : id_(gNextMaterialId++) {}
Material::Material(const glm::vec4& color) : Material() { baseColor = color; }

void Material::setFloat(const std::string& name, float value) {
  for (auto& [n, v] : floats_)
    if (n == name) {
      v = value;
      return;
    }
  floats_.emplace_back(name, value);
}

float Material::getFloat(const std::string& name, float def) const {
  for (const auto& [n, v] : floats_)
    if (n == name) return v;
  return def;
}

bool Material::hasFloat(const std::string& name) const {
  for (const auto& [n, v] : floats_)
    if (n == name) return true;
  return false;
}

glm::vec3 Material::emissionTerm() const { return emission * getFloat("_EmissionFactor", 1.0f); }

std::shared_ptr<Material> Material::clone() const {
  // The constructor supplies the new id. Fields are copied by hand, so a new one must be added
  // here; the texture stays shared.
  auto m = std::make_shared<Material>();
  m->baseColor = baseColor;
  m->emission = emission;
  m->unlit = unlit;
  m->transparent = transparent;
  m->drawOrder = drawOrder;
  m->texture = texture;
  m->floats_ = floats_;
  return m;
}

}  // namespace tw
