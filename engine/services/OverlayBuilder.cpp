/*
 * Builds the shared pieces of an overlay as game objects with UI components on them and returns
 * each piece so the caller can adjust it further. A caller starts with root, then hangs panels,
 * labels and buttons below it by passing the parent object along. Both panel and button get their
 * rect from node, and button adds its caption through label. The functions keep no state of their
 * own.
 */
#include "engine/services/OverlayBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiSystem.h"

namespace tw {

GameObject* OverlayBuilder::root(const std::string& name, const glm::vec4& backdrop) {
  GameObject* go = GameObject::create(name);
  go->addComponent<Canvas>().sortOrder = kSortOrder;
  GameObject* shade = GameObject::create("backdrop", &go->transform());
  shade->addComponent<RectTransform>().stretch();
  shade->addComponent<Image>().color = backdrop;  // blocks presses to whatever lies beneath
  GameObject::dontDestroyOnLoad(go);
  // Routed and drawn even after a scene load brings a scene without any canvas of its own.
  Engine::instance().persistentScene().system<UiSystem>();
  return go;
}

GameObject* OverlayBuilder::node(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                                 glm::vec2 size) {
  return ui::node(name, parent, anchor, position, size);
}

Image& OverlayBuilder::panel(GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                             const glm::vec4& color, float cornerRadius) {
  Image& img = node("panel", parent, anchor, position, size)->addComponent<Image>();
  img.color = color;
  // The soft shadow is on by default; a caller wanting a flat panel sets shadowSize to 0 on the
  // returned image.
  img.cornerRadius = cornerRadius;
  img.shadowSize = 36;
  img.shadowOffset = {0, 14};
  img.shadowColor = {0.0f, 0.0f, 0.0f, 0.35f};
  return img;
}

Text& OverlayBuilder::label(GameObject* parent, const std::string& text, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size, float fontSize, const glm::vec4& color, TextAlignment alignment, bool bold) {
  return ui::label(parent, text, anchor, position, size, fontSize, color, alignment, bold);
}

Button& OverlayBuilder::button(GameObject* parent, const std::string& text, glm::vec2 anchor, glm::vec2 position,
                               glm::vec2 size, const glm::vec4& color, const glm::vec4& textColor,
                               std::function<void()> onClick, Icon icon) {
  GameObject* go = node(text.empty() ? "button" : text, parent, anchor, position, size);
  Image& img = go->addComponent<Image>();
  img.color = color;
  // Half the height as radius turns the ends into semicircles: a button 130 high gets 65.
  img.cornerRadius = size.y * 0.5f;
  Button& b = go->addComponent<Button>();
  b.onClick.subscribe(std::move(onClick));
  if (icon != Icon::None) {
    const float s = size.y * 0.5f;
    // Without a caption the icon sits in the middle; with one it moves to the left end. For a 400
    // x 130 button the offset is -200 + 71.5 = -128.5 from the centre, and the icon is 65 square.
    Image& ic = node("icon", go, {0.5f, 0.5f}, {text.empty() ? 0.0f : -size.x * 0.5f + size.y * 0.55f, 0}, {s, s})
                    ->addComponent<Image>();
    ic.icon = icon;
    ic.color = textColor;
  }
  // The caption's box is the whole button, so it stays centred with or without an icon.
  if (!text.empty()) label(go, text, {0.5f, 0.5f}, {0, 0}, size, size.y * 0.4f, textColor, TextAlignment::Center, true);
  return b;
}

}  // namespace tw
