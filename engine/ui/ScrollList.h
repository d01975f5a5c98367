#pragma once
// A vertical scrolling viewport. Its content (a child RectTransform anchored to the top, as tall
// as its rows) moves up by scrollPosition; children are drawn and hit only inside the viewport.
// Dragging scrolls with the finger (a drag that starts on a row's button is handed over here
// once it passes the drag threshold), the mouse wheel scrolls by wheelStep per notch, and the
// position is kept within 0 .. max(0, content height - viewport height).

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/UiElement.h"

namespace tw {

class ScrollList : public UiElement {
 public:
  Ref<RectTransform> content;
  float scrollPosition = 0;  // px scrolled down from the top
  float wheelStep = 120;     // px per wheel notch
  Event<float> onValueChanged;

  float maxScroll() const;
  // Clamps, moves the content and notifies on change.
  void scrollTo(float position);

  void update() override;  // re-clamps when the content or viewport changed size
  bool clipsChildren() const override { return true; }
  bool handlesPointer() const override { return true; }
  bool handlesDrag() const override { return true; }
  bool handlesScroll() const override { return true; }
  void onDrag(const PointerEvent& e) override;
  void onScroll(float notches) override;
};

}  // namespace tw
