#include "engine/core/Templates.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace tw {

void Templates::add(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool Templates::has(std::string_view name) const { return builders_.count(std::string(name)) > 0; }

GameObject* Templates::instantiate(std::string_view name, Transform* parent) const {
  auto it = builders_.find(std::string(name));
  if (it == builders_.end()) {
    Log::error("Templates: no template named ", name);
    return nullptr;
  }
  Engine::BuildScope scope;
  GameObject* go = GameObject::create(std::string(name), parent);
  it->second(*go);
  return go;
}

GameObject* Templates::instantiate(std::string_view name, const glm::vec3& position, const glm::quat& rotation,
                                   Transform* parent) const {
  auto it = builders_.find(std::string(name));
  if (it == builders_.end()) {
    Log::error("Templates: no template named ", name);
    return nullptr;
  }
  Engine::BuildScope scope;
  GameObject* go = GameObject::create(std::string(name), parent);
  it->second(*go);
  go->transform().setPositionAndRotation(position, rotation);
  return go;
}

}  // namespace tw
