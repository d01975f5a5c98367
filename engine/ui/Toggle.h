#pragma once
// An on/off switch: a pill whose knob slides to the right when on. A tap (press and release
// over it) flips it and fires onValueChanged with the new value.

#include "engine/core/Event.h"
#include "engine/ui/UiElement.h"

namespace tw {

class Toggle : public UiElement {
 public:
  bool isOn = false;
  Event<bool> onValueChanged;
  bool interactable = true;
  glm::vec4 onColor{0.3f, 0.78f, 0.5f, 1.0f};
  glm::vec4 offColor{0.78f, 0.8f, 0.86f, 1.0f};
  glm::vec4 knobColor{1.0f};
  float slideSeconds = 0.12f;  // knob travel time (unscaled)

  void setIsOn(bool on);  // notifies when it changes
  void setIsOnWithoutNotify(bool on);

  void update() override;
  void draw(const UiDrawContext& ctx) const override;
  bool handlesPointer() const override { return true; }
  bool isInteractable() const override { return interactable; }
  void onPointerUp(const PointerEvent& e, bool over) override;
  bool navigable() const override { return true; }
  void submit() override {
    if (interactable) setIsOn(!isOn);
  }

 private:
  float knob_ = -1;  // 0 off .. 1 on as drawn; -1 until first shown
};

}  // namespace tw
