/*
 * Creates a child object with a placed RectTransform and, for labels, adds a Text to it; label()
 * goes through node(), so both are placed alike.
 */
#include "engine/ui/UiBuild.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace tw::ui {

GameObject* node(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  GameObject* go = GameObject::create(name, &parent->transform());
  go->addComponent<RectTransform>().place(anchor, position, size);
  return go;
}

Text& label(GameObject* parent, const std::string& text, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
            float fontSize, const glm::vec4& color, TextAlignment alignment, bool bold) {
  // Wrap, outline and shadow keep Text's defaults; a caller sets them on the returned reference.
  Text& t = node("label", parent, anchor, position, size)->addComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = alignment;
  t.bold = bold;
  return t;
}

}  // namespace tw::ui
