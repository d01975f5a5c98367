#pragma once
// Text in the world that always faces the camera (the floating "+N" bonus labels).

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace tw {

class WorldText : public Component {
 public:
  ~WorldText() override;

  std::string text;
  float height = 0.5f;          // line height in world units
  glm::vec4 color{1.0f};
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.6f};  // alpha 0 for none
  bool bold = true;

  void onEnable() override;
  void onDisable() override;
  int& registrySlot() { return slot_; }

 private:
  int slot_ = -1;
};

}  // namespace tw
