/*
 * Turns anchors, pivot, offset and size into a rectangle, working down from the canvas. Nothing is
 * cached, so each rect() call climbs the parents again and sees their current values.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace tw {

UiRect RectTransform::rectIn(const UiRect& parent) const {
  const glm::vec2 ps = parent.size();
  const glm::vec2 boxMin = parent.min + ps * anchorMin;
  const glm::vec2 boxMax = parent.min + ps * anchorMax;
  const glm::vec2 size = (boxMax - boxMin) + sizeDelta;
  const glm::vec2 pivotAt = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
  UiRect r;
  r.min = pivotAt - size * pivot;
  r.max = r.min + size;
  return r;
}

UiRect RectTransform::rect() const {
  // Climb to the nearest parent with a rect; a canvas ends the climb with its full area.
  if (auto* canvas = getComponent<Canvas>()) return {{0, 0}, canvas->canvasSize()};
  for (Transform* p = transform().parent(); p; p = p->parent()) {
    GameObject& go = p->gameObject();
    if (auto* canvas = go.getComponent<Canvas>()) return rectIn({{0, 0}, canvas->canvasSize()});
    // The parent's own rect() continues the climb, so this loop only skips ancestors that have
    // neither component.
    if (auto* r = go.getComponent<RectTransform>()) return rectIn(r->rect());
  }
  return rectIn({{0, 0}, Canvas::kReferenceResolution});
}

void RectTransform::place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

void RectTransform::stretch(float left, float top, float right, float bottom) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  sizeDelta = {-(left + right), -(top + bottom)};
  // In a 1000 x 600 parent, margins 10, 20, 30, 40 give a size of 960 x 540 and an offset of (-10,
  // -10), hence a rect from (10, 20) to (970, 560).
  anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
}

}  // namespace tw
