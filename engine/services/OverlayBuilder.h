#pragma once
// The pieces the service overlays are made of (advert card, purchase sheet, sign-in dialog,
// leaderboard screen): a canvas above every game screen with a dimmed backdrop that keeps
// presses from reaching the game UI beneath, rounded panels, labels and pill buttons, in one
// look that reads as "the platform", not as the game.

#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Icons.h"
#include "engine/ui/Text.h"

namespace tw {

class GameObject;
class Button;
class Image;

class OverlayBuilder {
 public:
  static constexpr int kSortOrder = 1000;  // above every game canvas
  static inline const glm::vec4 kInk{0.13f, 0.15f, 0.2f, 1.0f};
  static inline const glm::vec4 kMuted{0.42f, 0.46f, 0.55f, 1.0f};
  static inline const glm::vec4 kAccent{0.1f, 0.45f, 0.95f, 1.0f};
  static inline const glm::vec4 kConfirm{0.12f, 0.65f, 0.38f, 1.0f};
  static inline const glm::vec4 kCancel{0.86f, 0.88f, 0.92f, 1.0f};

  // A root object with its canvas and a backdrop of the given colour, kept across scene loads.
  static GameObject* root(const std::string& name, const glm::vec4& backdrop);
  // An object with a rect under parent, pinned at an anchor point (pivot there too).
  static GameObject* node(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                          glm::vec2 size);
  static Image& panel(GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const glm::vec4& color,
                      float cornerRadius);
  static Text& label(GameObject* parent, const std::string& text, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                     float fontSize, const glm::vec4& color, TextAlignment alignment = TextAlignment::Center,
                     bool bold = false);
  static Button& button(GameObject* parent, const std::string& text, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size, const glm::vec4& color, const glm::vec4& textColor, std::function<void()> onClick,
                        Icon icon = Icon::None);
};

}  // namespace tw
