#pragma once
// Rectangle layout for UI objects, in canvas pixels with the origin at the top-left and y down.
// anchorMin/anchorMax pick a box inside the parent's rect as fractions of it ((0,0) top-left,
// (1,1) bottom-right); sizeDelta is added to that box's size; the pivot (fractions of this rect)
// sits at the box's pivot point plus anchoredPosition. With both anchors at one point the rect
// keeps a fixed size; with anchors at opposite corners it stretches with its parent.
//
// The object's Transform local scale (x, y) scales the element and its children about the pivot
// when drawn and hit-tested, which is what popups tween; its position and rotation are ignored.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace tw {

struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
};

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};  // px
  glm::vec2 sizeDelta{100.0f};       // px

  // Layout rect in canvas pixels, before any scaling (the canvas's full rect for the top level).
  UiRect rect() const;
  // This rect placed inside a given parent rect.
  UiRect rectIn(const UiRect& parent) const;

  // Shorthands for the usual set-ups.
  // Fixed size, pinned at an anchor point of the parent (pivot there too).
  void place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
  // Stretched over the parent, inset by the given margins (left, top, right, bottom).
  void stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
};

}  // namespace tw
