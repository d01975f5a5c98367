#pragma once
// A horizontal 0..1 slider: a rounded track, its filled part and a round knob. Pressing
// anywhere on it jumps the knob there; dragging follows the finger. onValueChanged fires
// with each new value, never for an unchanged one.

#include "engine/core/Event.h"
#include "engine/ui/UiElement.h"

namespace tw {

class Slider : public UiElement {
 public:
  float value = 0;  // 0..1
  Event<float> onValueChanged;
  bool interactable = true;
  glm::vec4 trackColor{0.86f, 0.88f, 0.93f, 1.0f};
  glm::vec4 fillColor{0.36f, 0.55f, 0.98f, 1.0f};
  glm::vec4 knobColor{1.0f};

  // Clamps into 0..1 and notifies when it changes.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  // The value a pointer at canvas x would give, for this slider drawn in rect.
  static float valueAt(const UiRect& rect, float x);

  void draw(const UiDrawContext& ctx) const override;
  bool handlesPointer() const override { return true; }
  bool handlesDrag() const override { return true; }
  bool isInteractable() const override { return interactable; }
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  bool navigable() const override { return true; }
  // A tenth of the range per press.
  bool adjust(int direction) override {
    if (interactable) setValue(value + 0.1f * static_cast<float>(direction));
    return true;
  }
};

}  // namespace tw
