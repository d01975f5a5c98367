#pragma once
// A pressable element: onClick fires when a press that began on it is released over it while
// it is interactable. Graphics on its object darken (and the object sinks a little) while it is
// held, and grey out while it is not interactable.
//
//   press on it      -> pressed (darker, 95 %)
//   release over it  -> not pressed, onClick
//   release off it   -> not pressed, no click
//   press elsewhere  -> nothing

#include "engine/core/Event.h"
#include "engine/ui/UiElement.h"

namespace tw {

class Button : public UiElement {
 public:
  Event<> onClick;
  bool interactable = true;
  glm::vec4 pressedTint{0.8f, 0.8f, 0.8f, 1.0f};
  glm::vec4 disabledTint{0.72f, 0.72f, 0.72f, 0.5f};
  float pressedScale = 0.95f;

  bool isPressed() const { return pressed_; }
  // Clicks as a tap would (keyboard, gamepad, tests); nothing while not interactable.
  void click();

  glm::vec4 graphicTint() const override;
  float pressScale() const override { return pressed_ ? pressedScale : 1.0f; }
  bool handlesPointer() const override { return true; }
  bool isInteractable() const override { return interactable; }
  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e, bool over) override;
  void onDisable() override { pressed_ = false; }
  bool navigable() const override { return true; }
  void submit() override { click(); }

 private:
  bool pressed_ = false;
};

}  // namespace tw
