/*
 * Stores builder functions by name and runs them to make objects. Both instantiate overloads go
 * through build, which creates the named root, lets the builder fill it, then applies the world
 * placement if one was given.
 */
#include "engine/core/Templates.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace tw {

void Templates::add(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool Templates::has(std::string_view name) const { return builders_.count(std::string(name)) > 0; }

GameObject* Templates::instantiate(std::string_view name, Transform* parent) const {
  return build(name, parent, nullptr, nullptr);
}

GameObject* Templates::instantiate(std::string_view name, const glm::vec3& position, const glm::quat& rotation,
                                   Transform* parent) const {
  return build(name, parent, &position, &rotation);
}

GameObject* Templates::build(std::string_view name, Transform* parent, const glm::vec3* position,
                             const glm::quat* rotation) const {
  auto it = builders_.find(std::string(name));
  if (it == builders_.end()) {
    Log::error("Templates: no template named ", name);
    return nullptr;
  }
  // The copy's components wake when the scope closes, after the builder and the placement.
  Engine::BuildScope scope;
  GameObject* go = GameObject::create(std::string(name), parent);
  it->second(*go);
  // Comes after the builder so that it overrides any root placement set there. position and
  // rotation are either both set or both null.
  if (position) go->transform().setPositionAndRotation(*position, *rotation);
  return go;
}

}  // namespace tw
