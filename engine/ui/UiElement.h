#pragma once
// Base of every UI component under a Canvas. The UiSystem walks the canvas tree in hierarchy
// order and calls draw() on each element (parents before children, so children draw on top);
// hit testing walks the same order backwards. Behaviour lives in the pointer hooks and the
// widgets' own state; draw() only reads that state, so events are testable without GL.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/RectTransform.h"

namespace tw {

struct UiDrawContext {
  DrawList2D& list;
  UiRect rect;       // the element's rect as drawn: layout rect after every scale above it
  glm::vec2 scale;   // accumulated x/y scale, for sizes that are not rect-relative (text, radii)
  float alpha;       // product of the canvas groups above
  glm::vec4 tint;    // from a selectable on the same object (pressed, disabled looks)
  double time;       // unscaled seconds, for caret blinking and the like
};

struct PointerEvent {
  int fingerId = 0;
  glm::vec2 position{0.0f};       // canvas pixels, y down
  glm::vec2 delta{0.0f};          // since the last event of this press
  glm::vec2 pressPosition{0.0f};  // where the press began
  UiRect rect;                    // the receiving element's rect as drawn
};

class UiElement : public Component {
 public:
  // Whether a press on this element's rect stops at it (and goes to it or its nearest handling
  // ancestor) rather than falling through to what lies beneath.
  bool raycastTarget = true;

  virtual void draw(const UiDrawContext& /*ctx*/) const {}
  // Children of an element that clips are drawn and hit only inside its rect.
  virtual bool clipsChildren() const { return false; }
  // The look it gives other graphics on its object (buttons darken when pressed).
  virtual glm::vec4 graphicTint() const { return glm::vec4(1.0f); }
  // Extra scale about the rect's centre for the object's drawing (a pressed button sinks).
  virtual float pressScale() const { return 1.0f; }

  // Pointer behaviour. A press goes to the nearest element (the hit one or an ancestor) that
  // handles pointers; it then receives the drags and the release of that finger.
  virtual bool handlesPointer() const { return false; }
  virtual bool handlesDrag() const { return false; }
  virtual bool handlesScroll() const { return false; }
  virtual bool isInteractable() const { return true; }
  virtual void onPointerDown(const PointerEvent& /*e*/) {}
  virtual void onDrag(const PointerEvent& /*e*/) {}
  // over: released over the element (a click), as opposed to dragged off or cancelled.
  virtual void onPointerUp(const PointerEvent& /*e*/, bool /*over*/) {}
  virtual void onScroll(float /*notches*/) {}
  // Keyboard focus (input fields): another press elsewhere takes it away.
  virtual bool takesFocus() const { return false; }
  virtual void onFocus() {}
  virtual void onBlur() {}
  // The keyboard and gamepad walk over canvases that allow it: whether the walk may rest here,
  // what Return / pad A does, and whether Left/Right (-1/+1) changes the element itself instead
  // of moving the walk on.
  virtual bool navigable() const { return false; }
  virtual void submit() {}
  virtual bool adjust(int /*direction*/) { return false; }
};

}  // namespace tw
