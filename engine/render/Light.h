#pragma once
// The scene's directional light; it shines along its transform's forward (+z).

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace tw {

class Light : public Component {
 public:
  ~Light() override;

  glm::vec3 color{1.0f, 0.97f, 0.9f};
  float intensity = 1.0f;

  // The first live light, or null (the renderer then lights from a fixed sun).
  static Light* main();
  glm::vec3 direction() const;  // world, unit

  void onEnable() override;
  void onDisable() override;
  int& registrySlot() { return slot_; }

 private:
  int slot_ = -1;
};

}  // namespace tw
