#pragma once
// Named templates: a factory that builds an object hierarchy. Instantiating a template creates
// a copy named after the template, builds it, then wakes its components together.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace tw {

class GameObject;
class Transform;

class Templates {
 public:
  using Builder = std::function<void(GameObject& root)>;

  void add(std::string name, Builder builder);
  bool has(std::string_view name) const;
  // Under parent (or at the scene root), keeping the local placement the builder gives.
  GameObject* instantiate(std::string_view name, Transform* parent = nullptr) const;
  // At a world position and rotation, under parent if given.
  GameObject* instantiate(std::string_view name, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr) const;
  void clear() { builders_.clear(); }

 private:
  GameObject* build(std::string_view name, Transform* parent, const glm::vec3* position,
                    const glm::quat* rotation) const;

  std::unordered_map<std::string, Builder> builders_;
};

}  // namespace tw
