/*
 * Scrolls by moving the content's anchored position. Drag, wheel and the per-frame update all go
 * through scrollTo(), which clamps, moves and notifies.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace tw {

float ScrollList::maxScroll() const {
  RectTransform* c = content.get();
  auto* self = getComponent<RectTransform>();
  if (!c || !self) return 0;
  return std::max(0.0f, c->rect().height() - self->rect().height());
}

void ScrollList::scrollTo(float position) {
  const float before = scrollPosition;
  // A NaN or infinite position goes back to the top.
  scrollPosition = std::isfinite(position) ? std::clamp(position, 0.0f, maxScroll()) : 0.0f;
  if (RectTransform* c = content.get()) c->anchoredPosition.y = -scrollPosition;
  if (scrollPosition != before) onValueChanged(scrollPosition);
}

// Passing the current position again pulls it back into range, with an event, when the content has
// shrunk.
void ScrollList::update() { scrollTo(scrollPosition); }

void ScrollList::onDrag(const PointerEvent& e) {
  // The drawn rect may be scaled; convert the finger's travel back to layout pixels.
  float layoutHeight = 0;
  if (auto* self = getComponent<RectTransform>()) layoutHeight = self->rect().height();
  // A 800 px viewport drawn 400 px high gives 2, so 10 px of finger travel scrolls 20.
  const float k = e.rect.height() > 0 && layoutHeight > 0 ? layoutHeight / e.rect.height() : 1.0f;
  scrollTo(scrollPosition - e.delta.y * k);
}

void ScrollList::onScroll(float notches) { scrollTo(scrollPosition - notches * wheelStep); }

}  // namespace tw
