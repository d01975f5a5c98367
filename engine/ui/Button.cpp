/*
 * Tracks one press from down to up and turns it into a click, with click checking again that the
 * button is interactable and active.
 */
#include "engine/ui/Button.h"

namespace tw {

void Button::click() {
  if (interactable && isActiveAndEnabled()) onClick();
}

glm::vec4 Button::graphicTint() const {
  if (!interactable) return disabledTint;
  return pressed_ ? pressedTint : glm::vec4(1.0f);
}

void Button::onPointerDown(const PointerEvent&) { pressed_ = interactable; }

void Button::onPointerUp(const PointerEvent&, bool over) {
  const bool wasPressed = pressed_;
  // Cleared before the click, so handlers see the button released.
  pressed_ = false;
  if (wasPressed && over) click();
}

}  // namespace tw
