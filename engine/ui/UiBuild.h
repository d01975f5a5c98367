#pragma once
// Small builders for screens made in code: an object with a rect pinned at an anchor point, and a
// label on one. Every screen (game, services, demonstrations) builds its widgets from these.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Text.h"

namespace tw {

class GameObject;

namespace ui {

// An object under parent with a rect at an anchor point (the pivot sits there too).
GameObject* node(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

Text& label(GameObject* parent, const std::string& text, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
            float fontSize, const glm::vec4& color, TextAlignment alignment = TextAlignment::Center,
            bool bold = false);

}  // namespace ui
}  // namespace tw
